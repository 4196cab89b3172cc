// The bridge's services beside the Java layer: HTTP requests and Base64.

#include "platform/world.h"
#include "services/http_post.h"
#include "services/nsdk_manager.h"
#include "services/text_encoding.h"

namespace cf {

namespace {

constexpr const char* kLog = "NSdk";

// Raises ASCII letters by hand, whatever the locale, so "utf-8" and "Utf8" both match; the
// by-value parameter leaves the caller's name as it was.
bool IsUtf8Name(std::string encoding) {
    for (char& c : encoding)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return encoding == "UTF-8" || encoding == "UTF8";
}

}  // namespace

void NSdkManager::HttpRequest(std::string url, std::map<std::string, std::string> headers,
                              std::string body, OnRequestCallback callback) {
    StartRoutine(POST(std::move(url), std::move(headers), std::move(body), std::move(callback)));
}

// A coroutine that can outlive the HttpRequest call that started it, so it takes its arguments by
// value: references to the caller's strings could dangle after the first wait.
Routine NSdkManager::POST(std::string url, std::map<std::string, std::string> headers,
                          std::string body, OnRequestCallback callback) {
    HttpPost request(url, headers, body);
    while (!request.Poll())
        co_await NextFrame();
    if (!request.ok()) {
        // The query may carry a token: it stays out of the log.
        const std::string where = url.substr(0, url.find_first_of("?#"));
        world().log().Warning(kLog, "POST " + where + " failed: " + request.error());
    }
    // An empty callback is allowed and ends the routine here, since calling an empty std::function
    // throws; a failure has been logged by then.
    if (!callback) co_return;
    if (request.ok())
        callback(0, request.response());
    else
        callback(1, "error :" + request.error());
}

void NSdkManager::onGetGameInfoCallBack(int success, const std::string& resContent) {
    world().log().Info(kLog, "success == " + std::to_string(success));
    world().log().Info(kLog, "resContent == " + resContent);
}

std::string NSdkManager::Base64Encode(const std::string& text, const std::string& encoding) {
    if (!IsUtf8Name(encoding) || !IsValidUtf8(text)) {
        // Being static, this can run with no current world; the text then comes back unchanged
        // without a log line.
        if (World* w = World::CurrentOrNull())
            w->log().Warning(kLog,
                             "Base64Encode: the text is not " + encoding + "; returned as it is");
        return text;
    }
    return Base64(text);
}

}  // namespace cf
