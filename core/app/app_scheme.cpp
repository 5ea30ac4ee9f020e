// app://localhost/: the embedded UI bundle, with the window's content-security rules in
// every response.
#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/main_thread.h"
#include "app/shell.h"
#include "app/web_policy.h"
#include "files/project_files.h"

namespace glimby::app {

namespace {

using SharedBytes = std::shared_ptr<const AssetBytes>;

void refuse(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void respond(WebKitURISchemeRequest* request, const char* path, SharedBytes bytes) {
  // The stream reads straight from the cached bytes; the GBytes keeps them alive.
  auto* keeper = new SharedBytes(bytes);
  GBytes* body = g_bytes_new_with_free_func(bytes->data(), bytes->size(),
                                            [](gpointer data) { delete static_cast<SharedBytes*>(data); }, keeper);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  g_bytes_unref(body);

  const std::string content_type(content_type_for(path));
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes->size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  // With headers of our own WebKit takes Content-Type from them only, and nosniff
  // would then refuse every script and stylesheet without it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", std::string(kContentSecurityPolicy).c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

// A file for the page, streamed from its descriptor as WebKit reads on (the core never
// holds it whole), or the read's error text with status 404.
void respond_with_file(WebKitURISchemeRequest* request, std::expected<platform::OpenedFile, std::string> opened) {
  const bool ok = opened.has_value();
  GInputStream* stream = nullptr;
  gint64 size = 0;
  if (ok) {
    stream = g_unix_input_stream_new(opened->handle.release(), TRUE);  // closes it when done
    size = static_cast<gint64>(opened->size);
  } else {
    GBytes* body = g_bytes_new(opened.error().data(), opened.error().size());
    stream = g_memory_input_stream_new_from_bytes(body);
    size = static_cast<gint64>(g_bytes_get_size(body));
    g_bytes_unref(body);
  }
  const char* content_type = ok ? "application/octet-stream" : "text/plain; charset=utf-8";
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, ok ? 200 : 404, ok ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response, content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

// Opens on a worker (a file on a slow disk may take its time), answers from the main thread.
void serve_file(WebKitURISchemeRequest* request, std::string path) {
  g_object_ref(request);
  std::thread([request, path = std::move(path)] {
    auto opened = std::make_shared<std::expected<platform::OpenedFile, std::string>>(files::open_file_bytes(path));
    run_on_main_thread([request, opened] {
      respond_with_file(request, std::move(*opened));
      g_object_unref(request);
    });
  }).detach();
}

void on_app_request(WebKitURISchemeRequest* request, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || !is_app_page(uri)) return refuse(request, "Only app://localhost/ is served.");
  if (auto file = file_read_request_path(uri)) return serve_file(request, std::move(*file));
  if (shell.options.bare_page) {
    static const SharedBytes bare = [] {
      const std::string_view text(kBarePage);
      auto page = std::make_shared<AssetBytes>(text.size());
      std::copy(text.begin(), text.end(), page->data());
      return page;
    }();
    return respond(request, "/index.html", bare);
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto index = shell.assets->find(path ? path : "/");
  if (!index) return refuse(request, "Not found.");
  const char* asset_path = shell.assets->asset(*index).path;
  if (auto bytes = shell.assets->ready(*index)) {
    respond(request, asset_path, bytes);
    shell.assets->release(*index);
    return;
  }

  // A small file decompresses in well under a millisecond: answer at once rather than
  // through a thread and back. Only the large ones are worth the worker.
  if (shell.assets->asset(*index).size < kLoadAheadSize) {
    if (auto bytes = shell.assets->load(*index)) {
      respond(request, asset_path, bytes);
      shell.assets->release(*index);
    } else {
      refuse(request, "The embedded file is damaged.");
    }
    return;
  }

  // A large file not decompressed yet: do it on a worker and answer from the main thread.
  g_object_ref(request);
  std::thread([&shell, request, index = *index, asset_path] {
    SharedBytes bytes = shell.assets->load(index);
    if (bytes) shell.assets->release(index);
    run_on_main_thread([request, asset_path, bytes] {
      if (bytes) {
        respond(request, asset_path, bytes);
      } else {
        refuse(request, "The embedded file is damaged.");
      }
      g_object_unref(request);
    });
  }).detach();
}

}  // namespace

void register_app_scheme(Shell& shell) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(shell.context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
  webkit_web_context_register_uri_scheme(shell.context, "app", on_app_request, &shell, nullptr);
}

}  // namespace glimby::app
