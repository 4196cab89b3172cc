// HTTP requests of the bridge against a small server of the test's own on 127.0.0.1.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "support/test_world.h"

namespace cf {
namespace {

// A TCP socket on 127.0.0.1 at a port the system picks.
struct LocalSocket {
    // Stays -1 until a socket exists; the destructor closes only descriptors from 0 up.
    int fd = -1;
    int port = 0;
    explicit LocalSocket(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, which getsockname reads back below. A fixed
        // number could clash with another process.
        a.sin_port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // From here on the system queues connections by itself, so a client may connect before
        // accept is called. Without this call the port stays taken but connections to it are
        // refused.
        if (listening) ::listen(fd, 4);
    }
    ~LocalSocket() {
        if (fd >= 0) ::close(fd);
    }
};

// Answers one request with `reply` and keeps what it received.
class OneShotServer {
  public:
    // The socket is already listening when the constructor returns, so port() can be used at once
    // even if the thread has not yet run.
    explicit OneShotServer(std::string reply)
        : socket_(true), reply_(std::move(reply)), thread_([this] { Serve(); }) {}
    // The thread uses the members, so it has to end before they go, and destroying a thread that
    // is still joinable would terminate the program.
    ~OneShotServer() {
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return socket_.port; }
    // The raw request, once it has been answered.
    const std::string& request() {
        // The join is what allows request_ to be read without a lock, since the thread writes it.
        // A later call finds nothing to join and returns the same text.
        if (thread_.joinable()) thread_.join();
        return request_;
    }

  private:
    void Serve() {
        pollfd p{socket_.fd, POLLIN, 0};
        // Waits at most ten seconds for a client, so a test that never connects still gets past
        // the join, with an empty request.
        if (::poll(&p, 1, 10000) != 1) return;
        const int c = ::accept(socket_.fd, nullptr, nullptr);
        if (c < 0) return;
        char buffer[4096];
        // The largest value stands for a length not yet known, which keeps the loop reading until
        // the headers are complete.
        size_t need = std::string::npos;
        while (request_.size() < need) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 10000) != 1) break;
            const ssize_t n = ::read(c, buffer, sizeof buffer);
            if (n <= 0) break;
            request_.append(buffer, static_cast<size_t>(n));
            // The whole text is searched again after each read, because the blank line may arrive
            // split between two of them.
            const size_t end = request_.find("\r\n\r\n");
            // Once need is set, further reads only add body bytes and the length is not worked out
            // again.
            if (end == std::string::npos || need != std::string::npos) continue;
            size_t length = 0;
            const size_t at = request_.find("Content-Length: ");
            // The 16 skips "Content-Length: ", and stoul stops at the line end. A match past the
            // headers belongs to the body and is ignored; with no such header the body counts as
            // empty.
            if (at != std::string::npos && at < end) length = std::stoul(request_.substr(at + 16));
            // The 4 is the blank line itself. Headers ending at offset 100 with a length of 25
            // make 129 bytes in all.
            need = end + 4 + length;
        }
        [[maybe_unused]] const ssize_t sent = ::write(c, reply_.data(), reply_.size());
        ::close(c);
    }

    LocalSocket socket_;
    std::string reply_;
    std::string request_;
    // Declared last because members are built in order of declaration: Serve starts running at
    // once and uses the three above.
    std::thread thread_;
};

class NSdkHttpTest : public test::WorldTest {
  protected:
    NSdkHttpTest() {
        NSdkManager::SetJavaBridge(std::make_unique<DesktopJavaBridge>("desktop", false));
        sdk = &world().CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    }
    struct Answer {
        // Reads the other way round from its name: 0 is a request that worked and 1 a failure,
        // whose reason is then in text.
        int success;
        std::string text;
    };
    // Sends the request and steps frames until its callback runs (a bound of real time, as the
    // server lives on a thread of its own).
    std::optional<Answer> Post(const std::string& url, std::map<std::string, std::string> headers,
                               const std::string& body) {
        std::optional<Answer> answer;
        sdk->HttpRequest(url, std::move(headers), body, [&](int success, const std::string& text) {
            EXPECT_FALSE(answer) << "the callback ran twice";
            answer = Answer{success, text};
        });
        // Bounded by a steady clock, which changes to the system time do not move. Counting frames
        // would not do, as they can run far faster than the server's thread answers.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(answer) << "no answer from " << url;
        return answer;
    }
    NSdkManager* sdk = nullptr;
};

#ifdef CHIPFALL_HAVE_CURL

TEST_F(NSdkHttpTest, APostSendsItsHeadersAndBodyAndHandsBackTheResponse) {
    OneShotServer server(
        "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\n{\"ok\":1}\n");
    // The two Chinese characters take three bytes each in UTF-8, so the body is 23 bytes but 19
    // characters. Content-Length must carry the byte count.
    const std::string body = "{\"name\":\"种子\",\"n\":1}";
    auto answer = Post("http://127.0.0.1:" + std::to_string(server.port()) + "/gameinfo",
                       {{"Content-Type", "application/json"}, {"X-Game", "chipfall"}}, body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->success, 0);
    EXPECT_EQ(answer->text, "{\"ok\":1}\n");
    const std::string& request = server.request();
    // A backward search from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(request.rfind("POST /gameinfo HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nX-Game: chipfall\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"),
              std::string::npos);
    // The body must be the last thing in the request, byte for byte, with nothing after it.
    EXPECT_EQ(request.substr(request.size() - body.size()), body);
}

TEST_F(NSdkHttpTest, AServerThatAnswersWithAnErrorStatusIsAFailure) {
    OneShotServer server("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n\r\nbusy");
    auto answer = Post("http://127.0.0.1:" + std::to_string(server.port()) + "/", {}, "");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->success, 1);
    // The server's own "busy" is not passed on; the text names the status alone.
    EXPECT_EQ(answer->text, "error :HTTP 503");
}

TEST_F(NSdkHttpTest, ARefusedConnectionIsReportedAsAnError) {
    // Kept open for the whole test, so no other process can take the port and start answering on
    // it.
    LocalSocket closed(false);  // bound, never listening: connections are refused
    auto answer =
        Post("http://127.0.0.1:" + std::to_string(closed.port) + "/?token=secret", {}, "x");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->success, 1);
    EXPECT_EQ(answer->text.rfind("error :", 0), 0u) << answer->text;
    // "error :" is 7 characters long, so anything more means a reason follows it.
    EXPECT_GT(answer->text.size(), 7u);
    // The query string may carry a token, so the failure must be logged without it.
    EXPECT_FALSE(world().log().Contains("secret"));
}

TEST_F(NSdkHttpTest, UnsafeAddressesAndHeadersFailWithoutSending) {
    // Answers a single request. Had one of the header cases below reached it, the last request
    // would go unanswered and X-Last would be missing.
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    const std::string local = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    struct Case {
        std::string url;
        std::map<std::string, std::string> headers;
        const char* error;
    };
    // The addresses fail by scheme, by a missing host and by a raw space. The headers fail by a
    // line break in the value, which would begin a second header, by a colon in the name and by an
    // empty name.
    const Case cases[] = {
        {"file:///etc/passwd", {}, "not an http or https address"},
        {"ftp://127.0.0.1/", {}, "not an http or https address"},
        {"http://", {}, "not an http or https address"},
        {"http://127.0.0.1/a b", {}, "not an http or https address"},
        {local, {{"X-A", "1\r\nX-Injected: 1"}}, "bad header"},
        {local, {{"X-A: b", "1"}}, "bad header"},
        {local, {{"", "1"}}, "bad header"},
    };
    for (const Case& c : cases) {
        auto answer = Post(c.url, c.headers, "body");
        ASSERT_TRUE(answer) << c.url;
        EXPECT_EQ(answer->success, 1) << c.url;
        EXPECT_NE(answer->text.find(c.error), std::string::npos) << answer->text;
    }
    // Nothing reached the server: the next request is the first it sees.
    auto answer = Post(local, {{"X-Last", "1"}}, "");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->success, 0);
    EXPECT_NE(server.request().find("X-Last: 1"), std::string::npos);
}

#else

// Even in a build without curl the callback still runs, so a caller waiting for its answer gets a
// failure instead of silence.
TEST_F(NSdkHttpTest, WithoutAnHttpClientEveryRequestFails) {
    auto answer = Post("http://127.0.0.1:9/", {}, "");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->success, 1);
    EXPECT_NE(answer->text.find("no HTTP client"), std::string::npos);
}

#endif

}  // namespace
}  // namespace cf
