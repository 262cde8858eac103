/*
 * Maps the hook's answers to the outcome of a permission request, asking about one kind or, for
 * microphone with camera, up to two.
 */
#include "shell/window/permission_questions.h"

namespace shell {
namespace {

PermissionOutcome outcome_of(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Allow:
      return PermissionOutcome::Granted;
    case PermissionAnswer::Deny:
    case PermissionAnswer::AskUser:  // nobody is asked about these
      return PermissionOutcome::Denied;
    case PermissionAnswer::Default:
      return PermissionOutcome::Unanswered;
  }
  return PermissionOutcome::Unanswered;
}

}  // namespace

PermissionOutcome decide_user_media(bool audio, bool video, const AskHook& ask) {
  if (audio) {
    const PermissionAnswer microphone = ask(PermissionKind::Microphone);
    // With audio and video both wanted, a Deny here means the camera is not asked about; after an
    // Allow the camera's answer decides, so Allow then Deny is Denied.
    if (outcome_of(microphone) == PermissionOutcome::Denied) return PermissionOutcome::Denied;
    if (!video) return outcome_of(microphone);
  }
  if (video) return outcome_of(ask(PermissionKind::Camera));
  return outcome_of(ask(PermissionKind::DisplayCapture));
}

PermissionOutcome decide_single(PermissionKind kind, const AskHook& ask,
                                const std::function<PermissionOutcome()>& ask_user) {
  const PermissionAnswer answer = ask(kind);
  // Without `ask_user`, AskUser falls through to outcome_of and comes out as Denied.
  if (answer == PermissionAnswer::AskUser && ask_user) return ask_user();
  return outcome_of(answer);
}

}  // namespace shell
