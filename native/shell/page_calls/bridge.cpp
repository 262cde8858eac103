#include "shell/page_calls/bridge.h"

#include <jsc/jsc.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"
#include "shell/page_calls/dispatch.h"
#include "shell/page_calls/page_call.h"

namespace shell {

extern const std::string_view kPageWorldScript;
extern const std::string_view kIsolatedWorldScript;

namespace {

constexpr const char* kHandlerName = "qiro";
constexpr const char* kWorldName = "qiro-bridge";

// WebKit's reply object and the script context it answers into. Both belong to the main
// thread, so answers are posted there and a last reference dropped on a worker is handed back.
// The first answer is the one. A call left without any, its every Reply gone, is refused as
// not found: WebKit would leave the page's promise pending.
class ScriptReply {
 public:
  ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string name_json)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(GRef<JSCContext>::retain(context)),
        name_json_(std::move(name_json)) {}
  ScriptReply(const ScriptReply&) = delete;
  ScriptReply& operator=(const ScriptReply&) = delete;
  ~ScriptReply() {
    std::string unanswered;
    if (!answered_.load()) unanswered = refusal_json(Refusal::NotFound, name_json_);
    auto release = [reply = std::shared_ptr(std::move(reply_)), context = std::move(context_),
                    unanswered = std::move(unanswered)] {
      if (!unanswered.empty()) webkit_script_message_reply_return_error_message(reply.get(), unanswered.c_str());
    };
    if (on_main_thread())
      release();
    else
      post_to_main(std::move(release));
  }

  // Both are JSON text, which never holds a raw NUL: the C strings WebKit takes carry it whole.
  void answer(bool ok, const std::string& json) {
    if (answered_.exchange(true)) return;
    if (!ok) {
      webkit_script_message_reply_return_error_message(reply_.get(), json.c_str());
      return;
    }
    auto value = GRef<JSCValue>::adopt(jsc_value_new_string(context_.get(), json.c_str()));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
  }

 private:
  GOwned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply_;
  GRef<JSCContext> context_;
  const std::string name_json_;
  std::atomic<bool> answered_{false};
};

Reply reply_through(WebKitScriptMessageReply* webkit_reply, JSCContext* js_context, std::string name_json) {
  auto reply = std::make_shared<ScriptReply>(webkit_reply, js_context, name_json);
  return Reply(
      [reply](bool ok, std::string json) {
        post_to_main([reply, ok, json = std::move(json)] { reply->answer(ok, json); });
      },
      std::move(name_json));
}

void add_script(WebKitUserContentManager* content, std::string_view source, const char* world) {
  const std::string text(source);
  g_autoptr(WebKitUserScript) script =
      world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
            : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
}

}  // namespace

void install_bridge(WebKitUserContentManager* content, std::weak_ptr<const CommandTable> table,
                    WeakWindowHandle window) {
  std::string isolated(kIsolatedWorldScript);
  const std::string_view placeholder = "__QIRO_HANDLER__";
  isolated.replace(isolated.find(placeholder), placeholder.size(), kHandlerName);

  add_script(content, kPageWorldScript, nullptr);
  add_script(content, isolated, kWorldName);

  const std::string signal = std::string("script-message-with-reply-received::") + kHandlerName;
  connect_signal<gboolean(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*)>(
      content, signal.c_str(),
      [table = std::move(table), window = std::move(window)](WebKitUserContentManager*, JSCValue* message,
                                                             WebKitScriptMessageReply* webkit_reply) -> gboolean {
        auto call = decode_page_call(message);
        Reply reply = reply_through(webkit_reply, jsc_value_get_context(message), call ? call->name_json : "");
        // A message that reads as no call is refused like a call that names no command.
        if (!call) {
          reply.refuse(Refusal::NotAllowed);
          return TRUE;
        }
        dispatch_page_call(table, window, std::move(*call), std::move(reply));
        return TRUE;
      });
  // Registered in the isolated world only: the page's own world has no way to post to it.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, kWorldName);
}

}  // namespace shell
