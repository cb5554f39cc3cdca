/*
 * Checks two layers of password handling. F_EncodePass and F_DecodePass turn a password into
 * slash-separated numeric CP932 codes and back. F_SavePass, F_LoadPass and S_ReleasePass keep the
 * password in a secret store and leave only a "keychain:" reference as the settings value. Each
 * encoding row is asserted in both directions, so every row is a round trip. The store tests
 * install a fresh MemorySecretStore before each test, keep a raw pointer to it to inspect what was
 * stored, and remove it afterwards.
 */
#include "connection/modPassword.h"

#include <gtest/gtest.h>

namespace {

// One round-trip row: name becomes the generated test name, plain is the password and stored is
// the expected encoded text.
struct EncodingCase {
    const char* name;
    QString plain;
    QString stored;
};

class PassEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(PassEncoding, writes_cp932_codes_and_reads_them_back) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(F_EncodePass(c.plain), c.stored);
    EXPECT_EQ(F_DecodePass(c.stored), c.plain);
}

// Each character becomes one decimal code. A double-byte code is read as signed 16 bits, so 0x82A0
// (33440) becomes 33440 − 65536 = −32096, while half-width katakana stays a single byte such as
// 177. An empty password encodes to an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassEncoding,
    testing::Values(EncodingCase{"empty", QString(), QString()},
                    EncodingCase{"ascii", QStringLiteral("abc"), QStringLiteral("97/98/99")},
                    // 0x82A0 read as a signed 16-bit number
                    EncodingCase{"double_byte_is_negative", QStringLiteral("あ"), QStringLiteral("-32096")},
                    EncodingCase{"half_width_katakana_is_one_byte", QStringLiteral("ｱ1"), QStringLiteral("177/49")},
                    EncodingCase{"mixed", QStringLiteral("p@漢"), QStringLiteral("112/64/-30017")}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(PassEncoding, gives_nothing_for_a_character_outside_cp932) {
    EXPECT_EQ(F_EncodePass(QStringLiteral("pass\U0001F600")), QString());
}

// A non-number, an empty field between slashes, a value beyond 16 bits, a trailing slash, or a
// code that maps to no character each give an empty result rather than a partial password.
TEST(PassEncoding, gives_nothing_for_a_damaged_stored_form) {
    for (const QString& stored : {QStringLiteral("97/x/99"), QStringLiteral("97//98"), QStringLiteral("70000"),
                                  QStringLiteral("129"), QStringLiteral("97/"), QStringLiteral("-1")})
        EXPECT_EQ(F_DecodePass(stored), QString()) << stored.toStdString();
}

class PassStore : public testing::Test {
protected:
    // memory points into the store handed to setSecretStore, so install sets it again each time it
    // swaps the store.
    void SetUp() override { install(true); }
    // Clearing the global store keeps one test's secrets out of the next.
    void TearDown() override { setSecretStore(nullptr); }
    void install(bool blnRunning) {
        auto store = std::make_unique<MemorySecretStore>(blnRunning);
        memory = store.get();
        setSecretStore(std::move(store));
    }
    MemorySecretStore* memory = nullptr;
};

TEST_F(PassStore, keeps_only_a_reference_in_the_settings_value) {
    const PassSaveResult saved = F_SavePass(QStringLiteral("s3cret"));
    EXPECT_FALSE(saved.blnStoreMissing);
    EXPECT_TRUE(saved.strStored.startsWith(QStringLiteral("keychain:")));
    EXPECT_FALSE(saved.strStored.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(memory->secrets().size(), 1);
    EXPECT_EQ(F_LoadPass(saved.strStored), QStringLiteral("s3cret"));
}

TEST_F(PassStore, gives_each_save_its_own_reference) {
    // Two saves of the same password yield distinct references, so releasing one cannot remove the
    // other's secret.
    EXPECT_NE(F_SavePass(QStringLiteral("a")).strStored, F_SavePass(QStringLiteral("a")).strStored);
}

TEST_F(PassStore, stores_nothing_for_an_empty_password) {
    const PassSaveResult saved = F_SavePass(QString());
    EXPECT_EQ(saved.strStored, QString());
    EXPECT_FALSE(saved.blnStoreMissing);
    EXPECT_TRUE(memory->secrets().isEmpty());
}

TEST_F(PassStore, reads_the_old_encoded_form) {
    EXPECT_EQ(F_LoadPass(QStringLiteral("97/98/99")), QStringLiteral("abc"));
}

// With a store that does not run, the password is not written into the settings value in its
// place: strStored stays empty and blnStoreMissing is set.
TEST_F(PassStore, says_so_and_keeps_nothing_when_no_store_runs) {
    install(false);
    const PassSaveResult saved = F_SavePass(QStringLiteral("s3cret"));
    EXPECT_TRUE(saved.blnStoreMissing);
    EXPECT_EQ(saved.strStored, QString());
    EXPECT_TRUE(memory->secrets().isEmpty());
}

// A reference whose secret is missing loads as empty, whether or not the store runs.
TEST_F(PassStore, loads_an_empty_password_for_a_reference_whose_secret_is_gone) {
    EXPECT_EQ(F_LoadPass(QStringLiteral("keychain:no-such-id")), QString());
    install(false);
    EXPECT_EQ(F_LoadPass(QStringLiteral("keychain:no-such-id")), QString());
}

// S_ReleasePass takes the reference being dropped and the settings values still in use. While
// stored is among them the secret stays, and once only other values remain it is deleted.
TEST_F(PassStore, releases_a_secret_only_when_nothing_else_refers_to_it) {
    const QString stored = F_SavePass(QStringLiteral("shared")).strStored;
    S_ReleasePass(stored, {QString(), stored});
    EXPECT_EQ(F_LoadPass(stored), QStringLiteral("shared"));
    S_ReleasePass(stored, {QString(), QStringLiteral("97/98/99")});
    EXPECT_TRUE(memory->secrets().isEmpty());
}

}  // namespace
