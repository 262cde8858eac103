#include "shell/window/permission_questions.h"

namespace shell {
namespace {

PermissionOutcome outcome_of(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Allow:
      return PermissionOutcome::Granted;
    case PermissionAnswer::Deny:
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
    if (microphone == PermissionAnswer::Deny) return PermissionOutcome::Denied;
    if (!video) return outcome_of(microphone);
  }
  if (video) return outcome_of(ask(PermissionKind::Camera));
  return outcome_of(ask(PermissionKind::DisplayCapture));
}

PermissionOutcome decide_single(PermissionKind kind, const AskHook& ask) { return outcome_of(ask(kind)); }

}  // namespace shell
