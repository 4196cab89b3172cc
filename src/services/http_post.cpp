/*
 * Runs one POST on curl's multi interface, advanced by the caller's polling. The constructor
 * checks the address and headers, sets up the handles and passes them to `transfer_` only when
 * everything has worked; Poll then moves the transfer on and turns its end into a status or an
 * error text. While `done_` is false `transfer_` holds live handles, and both endings set `done_`
 * and release them. In a build without libcurl every request has already failed when the
 * constructor returns, so callers poll it the same way.
 */
#include "services/http_post.h"

#include "services/channel_settings.h"

#ifdef CHIPFALL_HAVE_CURL
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#endif

namespace cf {

namespace {

// A header name is a token; a value may not break the line it stands on.
bool IsHeaderName(const std::string& name) {
    if (name.empty()) return false;
    // Refuses control characters, the space, the colon, DEL and every byte above ASCII.
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7f || c == ':') return false;
    return true;
}
bool IsHeaderValue(const std::string& value) {
    // The explicit length 3 keeps the NUL in the search set; without it the string would end after
    // "\r\n". An empty value passes.
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

// Stops at the first problem and records it through Fail, so on false the request has already
// ended and the constructor just returns.
bool HttpPost::CheckRequest(const std::string& url,
                            const std::map<std::string, std::string>& headers) {
    if (!IsWebAddress(url)) {
        Fail("not an http or https address: " + url);
        return false;
    }
    for (const auto& [name, value] : headers)
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            Fail("bad header \"" + name + "\"");
            return false;
        }
    return true;
}

#ifdef CHIPFALL_HAVE_CURL

// Owns the curl handles of one request. `response` points at the HttpPost's own string, which
// works because an HttpPost can't be copied or moved.
struct HttpPost::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string* response = nullptr;
    bool tooLarge = false;

    ~Transfer() {
        // The order matters: the easy handle leaves the multi handle before either is cleaned up,
        // and the header list goes last because the easy handle refers to it without copying it.
        // The null tests cover a set-up that stopped halfway.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    // curl may call this many times for one response. Returning fewer bytes than were offered
    // makes curl abort the transfer, and `tooLarge` tells Poll why. A body of exactly 16777216
    // bytes still fits.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (t->response->size() + bytes > kMaxResponseBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->response->append(data, bytes);
        return bytes;
    }
};

HttpPost::HttpPost(const std::string& url, const std::map<std::string, std::string>& headers,
                   const std::string& body, long timeoutSeconds) {
    if (!CheckRequest(url, headers)) return;
    static std::once_flag initialised;
    // Global set-up runs once per process, however many requests are made, and before the first
    // handle exists.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    auto t = std::make_unique<Transfer>();
    t->response = &response_;
    t->multi = curl_multi_init();
    t->easy = curl_easy_init();
    if (!t->multi || !t->easy) {
        Fail("the HTTP client could not be set up");
        return;
    }
    bool expect = false;
    for (const auto& [name, value] : headers) {
        std::string line = name + ": " + value;
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        expect = expect || lower == "expect";
        // curl copies the line, so the local string may go at the end of the loop pass.
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // Without this curl waits for a "100 Continue" before sending a longer body.
    if (!expect) t->headers = curl_slist_append(t->headers, "Expect:");

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size has to be set before the body: curl then copies exactly that many bytes, where it
    // would otherwise stop at the first NUL. The copy is needed because `body` need not outlive
    // the constructor.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.data());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, timeoutSeconds);
    // Connecting gets at most 10 seconds of the total: the default 30 gives 10, a timeout of 5
    // gives 5.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSeconds, 10L));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (curl_multi_add_handle(t->multi, e) != CURLM_OK) {
        Fail("the request could not be started");
        return;
    }
    transfer_ = std::move(t);
}

bool HttpPost::Poll() {
    if (done_) return true;
    Transfer& t = *transfer_;
    int running = 0;
    if (CURLMcode mc = curl_multi_perform(t.multi, &running); mc != CURLM_OK) {
        Fail(curl_multi_strerror(mc));
        return true;
    }
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(t.multi, &queued)) {
        if (m->msg != CURLMSG_DONE) continue;
        const CURLcode rc = m->data.result;
        // Tested before the result code, which in this case holds only curl's general write error.
        if (t.tooLarge) {
            Fail("the response is larger than " + std::to_string(kMaxResponseBytes) + " bytes");
        } else if (rc != CURLE_OK) {
            // The text is copied into Fail's by-value parameter before Fail releases the Transfer
            // that holds the buffer. Curl's own detail is preferred, with the general text for the
            // code as the fallback.
            Fail(t.errorText[0] ? t.errorText : curl_easy_strerror(rc));
        } else {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status_);
            // Redirects are not followed, so a 302 ends here as a success with status 302. After a
            // 404 the body received stays readable in `response_`.
            if (status_ >= 400) {
                Fail("HTTP " + std::to_string(status_));
            } else {
                done_ = true;
                transfer_.reset();
            }
        }
        return true;
    }
    return false;
}

#else  // no libcurl in this build

struct HttpPost::Transfer {};

HttpPost::HttpPost(const std::string& url, const std::map<std::string, std::string>& headers,
                   const std::string&, long) {
    if (!CheckRequest(url, headers)) return;
    Fail("this build has no HTTP client (built without libcurl)");
}

bool HttpPost::Poll() {
    // The constructor always ends in Fail here, so there is never anything left to wait for.
    return true;
}

#endif

// Defined here, where Transfer is a complete type, as the unique_ptr needs to delete it.
HttpPost::~HttpPost() = default;

// Ends the request and destroys the Transfer, so references into it are dead afterwards; Poll
// returns right after each call.
void HttpPost::Fail(std::string why) {
    done_ = true;
    error_ = std::move(why);
    transfer_.reset();
}

}  // namespace cf
