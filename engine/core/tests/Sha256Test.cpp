/*
 * Checks SHA-256 digests and the HMAC built on them against fixed expected values, compared as
 * lowercase hex text, so the hex conversion is tested along with the hashing.
 */
#include <gtest/gtest.h>

#include "engine/core/Sha256.h"

using Engine::Sha256;

TEST(Sha256, MatchesPublishedVectors) {
    // With no message bytes, the one block that gets hashed is padding alone.
    EXPECT_EQ(Sha256::Hex(Sha256::Hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex(Sha256::Hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks after padding.
    EXPECT_EQ(Sha256::Hex(Sha256::Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A 4-byte key is shorter than the 64-byte block, so it is padded with zeros, not hashed.
    EXPECT_EQ(Sha256::Hex(Sha256::Hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key longer than a block is hashed first.
    EXPECT_EQ(
        Sha256::Hex(Sha256::Hmac(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}
