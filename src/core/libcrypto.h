#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace bilu {

// The OpenSSL functions of the exchange file cipher and the password hashes, from
// libcrypto opened when first needed: the login window comes up without it.
struct LibCrypto
{
    decltype(&EVP_CIPHER_CTX_new) CIPHER_CTX_new = nullptr;
    decltype(&EVP_CIPHER_CTX_free) CIPHER_CTX_free = nullptr;
    decltype(&EVP_CIPHER_CTX_set_padding) CIPHER_CTX_set_padding = nullptr;
    decltype(&EVP_CipherInit_ex) CipherInit_ex = nullptr;
    decltype(&EVP_CipherUpdate) CipherUpdate = nullptr;
    decltype(&EVP_aes_128_ecb) aes_128_ecb = nullptr;
    decltype(&EVP_aes_192_ecb) aes_192_ecb = nullptr;
    decltype(&EVP_aes_256_ecb) aes_256_ecb = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&PKCS5_PBKDF2_HMAC) PBKDF2_HMAC = nullptr;
    decltype(&RAND_bytes) randBytes = nullptr;
    decltype(&CRYPTO_memcmp) constantTimeCompare = nullptr;
};

// The functions, bound once; raises Error when libcrypto cannot be loaded.
const LibCrypto &libCrypto();

} // namespace bilu
