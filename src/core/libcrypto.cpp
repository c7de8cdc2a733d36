/*
 * Binds the OpenSSL functions that the cipher and the password code need into one static table,
 * loaded once from libcrypto.so.3.
 */
#include "core/libcrypto.h"

#include "core/error.h"
#include "core/lazylibrary.h"

namespace bilu {

const LibCrypto &libCrypto()
{
    static const LazyApi<LibCrypto> api("libcrypto.so.3", [](LazyLibrary &lib, LibCrypto &c) {
        // The && chain stops at the first missing name, so m_usable stays false, that name's error
        // is kept, and every get throws.
        return lib.bind(c.CIPHER_CTX_new, "EVP_CIPHER_CTX_new") && lib.bind(c.CIPHER_CTX_free, "EVP_CIPHER_CTX_free")
               && lib.bind(c.CIPHER_CTX_set_padding, "EVP_CIPHER_CTX_set_padding")
               && lib.bind(c.CipherInit_ex, "EVP_CipherInit_ex") && lib.bind(c.CipherUpdate, "EVP_CipherUpdate")
               && lib.bind(c.aes_128_ecb, "EVP_aes_128_ecb") && lib.bind(c.aes_192_ecb, "EVP_aes_192_ecb")
               && lib.bind(c.aes_256_ecb, "EVP_aes_256_ecb") && lib.bind(c.sha256, "EVP_sha256")
               && lib.bind(c.PBKDF2_HMAC, "PKCS5_PBKDF2_HMAC") && lib.bind(c.randBytes, "RAND_bytes")
               && lib.bind(c.constantTimeCompare, "CRYPTO_memcmp");
    });
    return api.get([] { return Error(QStringLiteral("加密组件libcrypto无法加载，无法加密、解密或校验密码")); });
}

} // namespace bilu
