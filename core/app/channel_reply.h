#pragma once
// One pending answer to a script message. Lives on the main thread only.
#include <webkit2/webkit2.h>

#include <string>

#include <nlohmann/json.hpp>

namespace glimby::app {

class ChannelReply {
 public:
  ChannelReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~ChannelReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  ChannelReply(const ChannelReply&) = delete;
  ChannelReply& operator=(const ChannelReply&) = delete;

  // Resolves the page's promise with the JSON value.
  void answer(const nlohmann::json& value) {
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    JSCValue* result = jsc_value_new_from_json(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, result);
    g_object_unref(result);
  }

  // Rejects the page's promise with the error string as it stands.
  void fail(const std::string& message) { webkit_script_message_reply_return_error_message(reply_, message.c_str()); }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

}  // namespace glimby::app
