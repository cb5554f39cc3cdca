/*
 * Builds the server's OpenSSL context, fixed to TLS 1.2. Its certificate chain and key either come
 * from PEM files or are made at start as a P-256 key with a self-signed certificate for localhost
 * and 127.0.0.1. The certificate is kept as PEM so a client can be given it. create() reports
 * every failure as nullptr plus an error text, and the unique_ptr deleters free the OpenSSL
 * objects on each path.
 */
#include "wire/Tls.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace standin::wire {

namespace {

struct X509Deleter {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};

// ERR_get_error takes the earliest queued OpenSSL error, which is the one that names the first
// failing step.
std::string lastError(const char* what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return std::string(what) + ": " + text;
}

bool addSubjectAltName(X509* cert) {
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    // The certificate is both issuer and subject, as it is self-signed.
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool makeSelfSigned(std::unique_ptr<X509, X509Deleter>& cert, std::unique_ptr<EVP_PKEY, KeyDeleter>& key) {
    key.reset(EVP_EC_gen("P-256"));
    cert.reset(X509_new());
    if (!key || !cert) return false;
    // X.509 versions are zero-based, so 2 means v3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), long(time(nullptr)));
    // Validity starts an hour back to allow for clock differences and lasts 365 days.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    // The extension is added before signing, because the signature covers it.
    return addSubjectAltName(cert.get()) && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
}

// Returns an empty string on failure. The memory BIO's data is not NUL-terminated, so its length n
// is used.
std::string toPem(X509* cert) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return {};
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, size_t(n));
}

}  // namespace

void SslDeleter::operator()(SSL* ssl) const { SSL_free(ssl); }

std::unique_ptr<TlsContext> TlsContext::create(const std::string& certFile, const std::string& keyFile,
                                               std::string& error) {
    // The constructor is private, so create() is the only way to get a context. Every early return
    // frees ctx_ through the destructor.
    std::unique_ptr<TlsContext> tls(new TlsContext());
    tls->ctx_ = SSL_CTX_new(TLS_server_method());
    if (!tls->ctx_) {
        error = lastError("TLS context");
        return nullptr;
    }
    // TDS 7.x carries the handshake inside PRELOGIN packets: TLS 1.3's
    // messages after the handshake would have no packet to travel in.
    SSL_CTX_set_min_proto_version(tls->ctx_, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(tls->ctx_, TLS1_2_VERSION);
    // A certificate and a key must be given together or not at all.
    if (certFile.empty() != keyFile.empty()) {
        error = "--cert and --key go together";
        return nullptr;
    }
    if (certFile.empty()) {
        std::unique_ptr<X509, X509Deleter> cert;
        std::unique_ptr<EVP_PKEY, KeyDeleter> key;
        // The context takes its own references, so the local pointers can free theirs when this
        // block ends.
        if (!makeSelfSigned(cert, key) || SSL_CTX_use_certificate(tls->ctx_, cert.get()) != 1 ||
            SSL_CTX_use_PrivateKey(tls->ctx_, key.get()) != 1) {
            error = lastError("self-signed certificate");
            return nullptr;
        }
        tls->certificatePem_ = toPem(cert.get());
    } else {
        // The chain file may carry intermediates after the leaf certificate. check_private_key
        // fails when the key does not match it.
        if (SSL_CTX_use_certificate_chain_file(tls->ctx_, certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(tls->ctx_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(tls->ctx_) != 1) {
            error = lastError(("certificate " + certFile).c_str());
            return nullptr;
        }
        // get0 lends the certificate without giving ownership, so it is not freed here.
        if (X509* cert = SSL_CTX_get0_certificate(tls->ctx_)) tls->certificatePem_ = toPem(cert);
    }
    return tls;
}

TlsContext::~TlsContext() { SSL_CTX_free(ctx_); }

}  // namespace standin::wire
