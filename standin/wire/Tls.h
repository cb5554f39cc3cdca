#pragma once
// The stand-in's TLS: one server context (a certificate and key from files,
// or a self-signed pair made at start) and one session per connection.
#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace standin::wire {

class TlsContext {
public:
    // Empty paths make a self-signed pair for "localhost" and 127.0.0.1.
    // nullptr with error set when the files cannot be used.
    static std::unique_ptr<TlsContext> create(const std::string& certFile, const std::string& keyFile,
                                              std::string& error);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    SSL_CTX* get() const { return ctx_; }
    // The certificate in PEM, so that a client can be told to trust it.
    const std::string& certificatePem() const { return certificatePem_; }

private:
    TlsContext() = default;
    SSL_CTX* ctx_ = nullptr;
    std::string certificatePem_;
};

struct SslDeleter {
    void operator()(SSL* ssl) const;
};
using SslPtr = std::unique_ptr<SSL, SslDeleter>;

}  // namespace standin::wire
