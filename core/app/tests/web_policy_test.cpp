#include "app/web_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace glimby::app {
namespace {

TEST(Navigation, OnlyTheAppAndBlankLoadWebAndMailGoOutEverythingElseIsRefused) {
  struct Case {
    const char* uri;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"app://localhost/index.html", NavigationVerdict::Load},
      {"app://localhost/", NavigationVerdict::Load},
      {"APP://LOCALHOST/index.html", NavigationVerdict::Load},
      {"about:blank", NavigationVerdict::Load},
      {"https://example.org/docs", NavigationVerdict::OpenExternally},
      {"http://127.0.0.1:8080/", NavigationVerdict::OpenExternally},
      {"HTTPS://example.org/", NavigationVerdict::OpenExternally},
      {"mailto:someone@example.org", NavigationVerdict::OpenExternally},
      {"app://localhost.example.org/index.html", NavigationVerdict::Refuse},
      {"app://localhost@example.org/", NavigationVerdict::Refuse},
      {"app://localhost:8080/", NavigationVerdict::Refuse},
      {"app://other/index.html", NavigationVerdict::Refuse},
      {"file:///etc/passwd", NavigationVerdict::Refuse},
      {"about:srcdoc", NavigationVerdict::Refuse},
      {"data:text/html,<p>x</p>", NavigationVerdict::Refuse},
      {"blob:app://localhost/1234", NavigationVerdict::Refuse},
      {"javascript:alert(1)", NavigationVerdict::Refuse},
      {"ftp://example.org/", NavigationVerdict::Refuse},
      {"", NavigationVerdict::Refuse},
      {"relative/path", NavigationVerdict::Refuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classify_navigation(c.uri), c.verdict) << c.uri;
  }
}

TEST(Navigation, MessagesComeOnlyFromTheAppPage) {
  EXPECT_TRUE(is_app_page("app://localhost/index.html"));
  EXPECT_FALSE(is_app_page("about:blank"));
  EXPECT_FALSE(is_app_page("app://localhost"));
  EXPECT_FALSE(is_app_page("http://localhost/"));
}

TEST(ContentPolicy, AllowsInlineStylesAndDataImagesButNoOtherOrigin) {
  const std::string policy(kContentSecurityPolicy);
  for (const char* directive :
       {"default-src 'self'", "style-src 'self' 'unsafe-inline'", "font-src 'self' data:", "img-src 'self' data: blob:",
        "media-src 'self' blob:", "worker-src 'self' blob:", "connect-src 'self'"}) {
    EXPECT_NE(policy.find(directive), std::string::npos) << directive;
  }
  EXPECT_EQ(policy.find("script-src"), std::string::npos);  // scripts: 'self' through default-src
  EXPECT_EQ(policy.find('*'), std::string::npos);
}

TEST(ContentType, ByExtension) {
  EXPECT_EQ(content_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/index-1A2b.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/editor.worker-x.JS"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/index.css"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/codicon-abc.ttf"), "font/ttf");
  EXPECT_EQ(content_type_for("/icon.svg"), "image/svg+xml");
  EXPECT_EQ(content_type_for("/assets.d/README"), "application/octet-stream");
  EXPECT_EQ(content_type_for("/file.unknown"), "application/octet-stream");
}

}  // namespace
TEST(WebPolicy, FileReadRequestsNameTheirPath) {
  using glimby::app::file_read_request_path;
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"app://localhost/@file?path=%2Fhome%2Fa%20b%2Fsong.sid", "/home/a b/song.sid"},
      {"app://localhost/@file?x=1&path=%2Ftmp%2F%E2%82%AC.bin#frag", "/tmp/\xE2\x82\xAC.bin"},
      {"app://localhost/@file?path=%2Ftmp%2Fnul%00.evil", std::string("/tmp/nul\0.evil", 14)},
      {"app://localhost/@file?path=100%25%2", "100%%2"},
      {"app://localhost/@file", std::nullopt},
      {"app://localhost/@files?path=%2Fa", std::nullopt},
      {"app://localhost/index.html?path=%2Fa", std::nullopt},
      {"app://localhost.example/@file?path=%2Fa", std::nullopt},
  };
  for (const auto& [uri, expected] : cases) EXPECT_EQ(file_read_request_path(uri), expected) << uri;
}

}  // namespace glimby::app
