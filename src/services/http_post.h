#pragma once
// One HTTP POST in flight. It never blocks: Poll() does whatever network work is ready (curl's
// multi interface) and says whether the request has ended, so a frame routine polls it once a
// frame. Only http and https are spoken; redirects are not followed; a request that takes longer
// than its timeout fails. The handles go with the object.

#include <map>
#include <memory>
#include <string>

namespace cf {

class HttpPost {
  public:
    // An address that is not http(s), or a header name or value that could start a header of
    // its own (line breaks, a ':' in the name), fails at once without sending anything.
    HttpPost(const std::string& url, const std::map<std::string, std::string>& headers,
             const std::string& body, long timeoutSeconds = 30);
    ~HttpPost();
    HttpPost(const HttpPost&) = delete;
    HttpPost& operator=(const HttpPost&) = delete;

    // True once the request has ended, in success or failure.
    bool Poll();
    bool done() const { return done_; }
    // Ended with a response whose status is below 400.
    bool ok() const { return done_ && error_.empty(); }
    long status() const { return status_; }
    const std::string& response() const { return response_; }
    // What went wrong, for a request that ended without success.
    const std::string& error() const { return error_; }

    // The most a response may carry; a longer one is a failure.
    static constexpr size_t kMaxResponseBytes = 16u << 20;

  private:
    struct Transfer;
    // Only web addresses and headers that cannot break their line go out; else it fails.
    bool CheckRequest(const std::string& url, const std::map<std::string, std::string>& headers);
    void Fail(std::string why);

    std::unique_ptr<Transfer> transfer_;
    bool done_ = false;
    long status_ = 0;
    std::string response_;
    std::string error_;
};

}  // namespace cf
