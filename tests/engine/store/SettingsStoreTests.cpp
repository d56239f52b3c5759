/*
 * Checks that a settings store hands back exactly what was put into it, for a store backed by a
 * file and for one held in memory. The parameterised tests get a new store from the fixture, write
 * through the typed setters or setStored(), and read back through the typed getters, stored() or
 * hasKey(). A log capture runs beside the store, and several tests end by requiring that no error
 * was logged, so reading a missing key has to be quiet. The last test closes a file store and
 * opens the same path again.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestUtil.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {
namespace {

using test::TempDir;

// The same behaviour is checked on a file store and on an in-memory store.
class StoreValues : public ::testing::TestWithParam<bool> {
protected:
    // A failed assertion here keeps the test body from running, so store() can dereference the
    // pointer unchecked.
    void SetUp() override {
        store_ = GetParam() ? SettingsStore::open(dir_ / "settings.db") : SettingsStore::inMemory();
        ASSERT_TRUE(store_);
    }
    SettingsStore& store() { return *store_; }

    // Members are destroyed in reverse order, so the store goes first, while the log capture and
    // the folder still exist. Keep store_ last.
    TempDir dir_;
    LogCapture log_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(StoreValues, EachTypeRoundTripsExactly) {
    const std::int32_t ints[] = {0, 1, -1, 123456789, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()};
    for (std::int32_t v : ints) {
        store().setInt("int", v);
        EXPECT_EQ(store().getInt("int"), v);
    }
    const float floats[] = {0.0f, -0.0f, 0.1f, 1.5f, -273.15f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7fc12345u),
                            std::bit_cast<float>(0xffbfffffu)};
    // Floats are compared by their bits: == would accept 0.0f for -0.0f and would reject a NaN
    // even when it came back intact.
    for (float v : floats) {
        store().setFloat("float", v);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store().getFloat("float", 42.0f)), std::bit_cast<std::uint32_t>(v))
            << "bits " << std::hex << std::bit_cast<std::uint32_t>(v);
    }
    // The explicit length 3 keeps the zero byte and the b after it; built from the literal alone,
    // the string would stop at "a".
    const std::string strings[] = {"", "True", "it's \"quoted\"", "H\xC3\xB6he \xE2\x9C\x88", std::string("a\0b", 3),
                                   std::string(10000, 'x')};
    for (const std::string& v : strings) {
        store().setString("string", v);
        // The non-empty default shows that a stored empty string counts as present.
        EXPECT_EQ(store().getString("string", "default"), v);
    }
    EXPECT_TRUE(log_.errorLines().empty());
}

TEST_P(StoreValues, KeysAreTakenLiterally) {
    const std::string keys[] = {"Stars 0 4", "'; DROP TABLE settings; --", "", "Car12CarAdsCount", "Car1",
                                "k\xC3\xA9y", "%_*"};
    int n = 0;
    // All keys are written before any is read, so two keys sharing an entry would show:
    // "Car12CarAdsCount" gets 4 and "Car1" gets 5, and a clash would make the first read 5.
    for (const std::string& k : keys) store().setInt(k, ++n);
    n = 0;
    for (const std::string& k : keys) EXPECT_EQ(store().getInt(k, -1), ++n) << "key '" << k << "'";
    EXPECT_FALSE(store().hasKey("Car"));  // no prefix or pattern matching
    EXPECT_FALSE(store().hasKey("car1"));
}

TEST_P(StoreValues, MissingKeysReadTheDefault) {
    EXPECT_EQ(store().getInt("missing"), 0);
    EXPECT_EQ(store().getInt("missing", 7), 7);
    EXPECT_EQ(store().getFloat("missing"), 0.0f);
    EXPECT_EQ(store().getFloat("missing", 1.0f), 1.0f);
    EXPECT_EQ(store().getString("missing"), "");
    EXPECT_EQ(store().getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store().hasKey("missing"));
    EXPECT_TRUE(log_.errorLines().empty());
}

TEST_P(StoreValues, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
    store().setInt("k", 5);
    // The defaults differ from what a conversion would give: the integer 5 must read as 2.5 here,
    // not 5.0, and the text "5" further down must read as -1.
    EXPECT_EQ(store().getFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store().getString("k", "d"), "d");

    store().setString("k", "5");  // replaces the integer
    EXPECT_EQ(store().getInt("k", -1), -1);
    EXPECT_EQ(store().getFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store().getString("k"), "5");

    store().setFloat("k", 0.75f);
    EXPECT_EQ(store().getInt("k", -1), -1);
    EXPECT_EQ(store().getString("k", "d"), "d");
    EXPECT_EQ(store().getFloat("k"), 0.75f);
    EXPECT_TRUE(store().hasKey("k"));
}

TEST_P(StoreValues, DeletingKeys) {
    store().setInt("a", 1);
    store().setFloat("b", 2.0f);
    store().setString("c", "3");
    store().deleteKey("b");
    // Deleting an absent key is a no-op, and the log check at the end requires it to be silent.
    store().deleteKey("never-set");
    EXPECT_TRUE(store().hasKey("a"));
    EXPECT_FALSE(store().hasKey("b"));
    EXPECT_EQ(store().getFloat("b", 9.0f), 9.0f);
    EXPECT_TRUE(store().hasKey("c"));

    store().deleteAll();
    EXPECT_FALSE(store().hasKey("a"));
    EXPECT_FALSE(store().hasKey("c"));
    store().setInt("a", 4);  // still usable afterwards
    EXPECT_EQ(store().getInt("a"), 4);
    EXPECT_TRUE(log_.errorLines().empty());
}

// What the file holds is visible whole, however it got there, and copies
// of it are exact; the 32-bit reads never cut a wider value into another number.
TEST_P(StoreValues, StoredValuesAreReportedWholeAndCopiedExactly) {
    EXPECT_EQ(store().stored("none").type, StoredValue::Type::Missing);
    StoredValue wide;
    wide.kind = 0;
    wide.type = StoredValue::Type::Integer;
    // The cast comes before the shift because a 32-bit int cannot be shifted by 40. The low 32
    // bits of the result are all zero, so a cut read would give 0 instead of the default -9.
    wide.integer = std::int64_t(1) << 40;
    store().setStored("TotalCurrency", wide);
    EXPECT_EQ(store().stored("TotalCurrency").asInteger(), wide.integer);
    EXPECT_EQ(store().getInt("TotalCurrency", -9), -9) << "not cut to " << int(wide.integer);

    StoredValue real, blob, foreign;
    real.kind = 0, real.type = StoredValue::Type::Real, real.real = 1e300;
    blob.kind = 2, blob.type = StoredValue::Type::Blob, blob.bytes = std::string("a\0b", 3);
    // This one is text, yet getString() below must still return the default for it: with this
    // kind, the type alone does not make it a readable string.
    foreign.kind = 9, foreign.type = StoredValue::Type::Text, foreign.bytes = "x";
    for (const StoredValue* v : {&real, &blob, &foreign}) {
        store().setStored("k", *v);
        const StoredValue back = store().stored("k");
        EXPECT_EQ(back.type, v->type);
        EXPECT_EQ(back.kind, v->kind);
        EXPECT_EQ(back.real, v->real);
        EXPECT_EQ(back.bytes, v->bytes);
        EXPECT_EQ(store().getInt("k", -1), -1);
        EXPECT_EQ(store().getString("k", "d"), "d");
    }
    store().setFloat("f", 0.5f);
    EXPECT_EQ(store().stored("f").asFloat(), 0.5f);
    EXPECT_FALSE(store().stored("f").asInteger());
    EXPECT_TRUE(log_.errorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreValues, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(StoreFile, ReopeningKeepsTheValuesAndCreatesFolders) {
    TempDir dir;
    auto file = dir / "a/b/c/settings.db";
    LogCapture log;
    {
        // Nothing here creates a/b/c, so open() has to. The inner scope destroys this store before
        // the second open, so the values read later must come from the file.
        auto store = SettingsStore::open(file);
        EXPECT_EQ(store->path(), file);
        store->setInt("TotalCurrency", 1250);
        store->setFloat("Music Volume", 0.3f);
        store->setString("Car3", "True");
        store->setInt("gone", 1);
        // Set and then deleted before closing, so the reopened file must not bring the key back.
        store->deleteKey("gone");
    }
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->getInt("TotalCurrency"), 1250);
    EXPECT_EQ(store->getFloat("Music Volume", 1.0f), 0.3f);
    EXPECT_EQ(store->getString("Car3"), "True");
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_TRUE(log.errorLines().empty());
    EXPECT_TRUE(SettingsStore::inMemory()->path().empty());
}

}  // namespace
}  // namespace eng
