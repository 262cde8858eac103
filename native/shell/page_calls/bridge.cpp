#include "shell/page_calls/bridge.h"

#include <jsc/jsc.h>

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
// thread, so a last reference dropped on a worker is handed back there.
class ScriptReply {
 public:
  ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(GRef<JSCContext>::retain(context)) {}
  ScriptReply(const ScriptReply&) = delete;
  ScriptReply& operator=(const ScriptReply&) = delete;
  ~ScriptReply() {
    auto release = [reply = reply_, context = std::move(context_)] { webkit_script_message_reply_unref(reply); };
    if (on_main_thread())
      release();
    else
      post_to_main(std::move(release));
  }

  void answer(bool ok, const std::string& payload) const {
    if (!ok) {
      webkit_script_message_reply_return_error_message(reply_, payload.c_str());
      return;
    }
    auto value = GRef<JSCValue>::adopt(jsc_value_new_string(context_.get(), payload.c_str()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GRef<JSCContext> context_;
};

Reply reply_through(WebKitScriptMessageReply* webkit_reply, JSCContext* js_context) {
  auto reply = std::make_shared<ScriptReply>(webkit_reply, js_context);
  return Reply([reply](bool ok, std::string payload) {
    post_to_main([reply, ok, payload = std::move(payload)] { reply->answer(ok, payload); });
  });
}

void add_script(WebKitUserContentManager* content, std::string_view source, const char* world) {
  const std::string text(source);
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
            : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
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
        Reply reply = reply_through(webkit_reply, jsc_value_get_context(message));
        auto call = decode_page_call(message);
        if (!call) {
          reply.error(std::string(kInvalidCallMessage));
          return TRUE;
        }
        dispatch_page_call(table, window, std::move(*call), std::move(reply));
        return TRUE;
      });
  // Registered in the isolated world only: the page's own world has no way to post to it.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, kWorldName);
}

}  // namespace shell
