// The static host's pages (misc.svc.test): the legal texts with the switch file, the privacy
// notice, the web form page and the community page, so that tests need script none of them.

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/phone/image.h"
#include "testing/service_server/service_server.h"

namespace platform::phone::testing_support {

namespace {

// Pages are read over TLS only: a plain or other request is a problem of the test.
void CheckPageRequest(RecordedRequest& r) {
  r.verdict.headersOk = r.method == "GET" && r.tls;
  if (!r.verdict.headersOk) r.verdict.problems.push_back("a page wants a TLS GET");
}

Reply PageReply(std::string body, const char* type) {
  Reply reply;
  reply.body = std::move(body);
  reply.contentType = type;
  return reply;
}

// "license" of "protocols/quorvel/license/kestrom.txt", and its file name.
std::pair<std::string, std::string> PageTextOf(std::string_view path) {
  path.remove_prefix(std::string_view("protocols/quorvel/").size());
  const std::size_t slash = path.find('/');
  const std::size_t last = path.rfind('/');
  return {std::string(path.substr(0, slash)), std::string(path.substr(last + 1))};
}

// "Form" of "web/form".
std::string PageTitleOf(std::string_view path) {
  std::string title(path.substr(path.rfind('/') + 1));
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z')
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
  return title;
}

}  // namespace

std::string ServiceServer::OnlineText(std::string_view name, std::string_view file) {
  return "<p>" + std::string(name) + " " + std::string(file) + " (online)</p>";
}

Bytes ServiceServer::TextImage(int n) {
  const auto picture =
      Image::Filled({kTextImageWidth * n, kTextImageHeight}, 1, Color::FromRgb255(40 * n, 90, 160));
  if (!picture) return {};
  return n % 2 == 1 ? picture->EncodePng() : picture->EncodeJpeg(0.9);
}

void ServiceServer::InstallWebPages() {
  // Every game's entry of the switch file: its own agreement and policy, the common notice, no
  // version listed.
  Handle("misc", "protocols/quorvel/switch/switch.txt", [](RecordedRequest& r) {
    CheckPageRequest(r);
    Reply reply;
    reply.json =
        Value{{kSwitchGame, {{"hasLicense", "1"}, {"hasTips", "0"}, {"iGameVersion", ""}}}};
    reply.contentType = "text/plain";
    return reply;
  });
  for (const char* name : {"license", "privacy", "protocol"}) {
    Handle("misc", std::string("protocols/quorvel/") + name + "/*.txt", [this](RecordedRequest& r) {
      CheckPageRequest(r);
      const auto [text, file] = PageTextOf(r.path);
      std::string body = OnlineText(text, file);
      // The common text ends with its images, each on a line of its own.
      if (file == "common.txt") {
        for (int n = 1; n <= kTextImages; ++n) {
          body += "\n<img src=\"" + BaseUrl("misc") + "protocols/quorvel/images/" +
                  std::to_string(n) + ".jpg\">";
        }
      }
      return PageReply(std::move(body), "text/plain;charset=UTF-8");
    });
  }
  // The images of the common text under ".jpg" names: the odd ones PNG, the even ones JPEG.
  Handle("misc", "protocols/quorvel/images/*.jpg", [](RecordedRequest& r) {
    CheckPageRequest(r);
    const std::string file = PageTextOf(r.path).second;
    const int n = std::atoi(file.c_str());
    if (n < 1 || n > kTextImages) return Reply{.status = 404};
    const Bytes data = TextImage(n);
    return PageReply(std::string(data.begin(), data.end()), "image/jpeg");
  });
  Handle("misc", "protocols/quorvel/tips/iOS/*.txt", [](RecordedRequest& r) {
    CheckPageRequest(r);
    return PageReply(OnlineText("tips", PageTextOf(r.path).second), "text/plain;charset=UTF-8");
  });
  // The web form panel's pages: "web/form", "web/next", … titled by their last path element.
  Handle("misc", "web/*", [](RecordedRequest& r) {
    CheckPageRequest(r);
    const std::string title = PageTitleOf(r.path);
    return PageReply("<html><head><title>" + title +
                         "</title></head><body><form><input name=\"sid\">"
                         "<input name=\"game\"></form><p>" +
                         title + "</p></body></html>",
                     "text/html");
  });
  Handle("misc", "community/home", [](RecordedRequest& r) {
    CheckPageRequest(r);
    return PageReply(
        "<html><head><title>Community</title></head><body><script>"
        "function turn(o){window.webkit.messageHandlers.switchWVOrientation.postMessage(o);}"
        "</script><p>Community</p></body></html>",
        "text/html");
  });
}

}  // namespace platform::phone::testing_support
