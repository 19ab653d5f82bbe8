#include "stream/BigNumbers.h"
#include "stream/Extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

TExtended80 FromText(const std::string& text)
{
    TDecimalNumber number;
    EXPECT_TRUE(ParseDecimal(text, number)) << text;
    TExtended80 value;
    EXPECT_TRUE(ExtendedFromDecimal(number, value)) << text;
    return value;
}

std::string ToText(const TExtended80& value)
{
    return FormatDecimal(ExtendedToDecimal(value));
}

constexpr bool cLongDoubleIsExtended = LDBL_MANT_DIG == 64;

TExtended80 RawBytes(long double value)
{
    TExtended80 raw;
    std::memcpy(raw.Bytes.data(), &value, raw.Bytes.size());
    return raw;
}

} // namespace

TEST(Extended, DecimalsGiveTheNearestValueTiesToEven)
{
    struct Case {
        const char* text;
        bool negative;
        int exponent;
        uint64_t mantissa;
    };
    const Case cases[] = {
        {"1.0", false, 0x3FFF, 0x8000000000000000},
        {"-2.0", true, 0x4000, 0x8000000000000000},
        {"0.0", false, 0, 0},
        {"-0.0", true, 0, 0},
        // The largest finite value, the smallest normal and the smallest denormal.
        {"1.18973149535723176502E+4932", false, 0x7FFE, 0xFFFFFFFFFFFFFFFF},
        {"3.36210314311209350626E-4932", false, 0x0001, 0x8000000000000000},
        {"3.6451995318824746025E-4951", false, 0, 1},
        // Below half the smallest denormal: zero, keeping the sign.
        {"-1.0E-5000", true, 0, 0},
        {"1.82259976594123730126E-4951", false, 0, 0},
        {"1.82259976594123730127E-4951", false, 0, 1},
        // 1 + 2^-64 lies halfway between 1 and the next value: to even, down.
        {"1.0000000000000000000542101086242752217003726400434970855712890625", false, 0x3FFF, 0x8000000000000000},
        // 1 + 3 × 2^-64 lies halfway too: to even, up.
        {"1.0000000000000000001626303258728256651011179201304912567138671875", false, 0x3FFF, 0x8000000000000002},
        // A hair above the first halfway point rounds up.
        {"1.00000000000000000005421010862427522170037264004349708557128906251", false, 0x3FFF, 0x8000000000000001},
        // Rounding up past the largest mantissa carries into the exponent.
        {"1.99999999999999999999", false, 0x4000, 0x8000000000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromText(c.text), TExtended80::Make(c.negative, c.exponent, c.mantissa)) << c.text;

    // Exactly half the smallest denormal (2^-16446, written out in full)
    // rounds to even, which is zero; one more digit beyond it rounds up.
    const std::string half = TBigNumber::Power(5, 16446).ToDecimal();
    TExtended80 value;
    ASSERT_TRUE(ExtendedFromDecimal(MakeDecimal(false, half, -16446), value));
    EXPECT_EQ(value, TExtended80::Make(false, 0, 0));
    ASSERT_TRUE(ExtendedFromDecimal(MakeDecimal(false, half + "1", -16447), value));
    EXPECT_EQ(value, TExtended80::Make(false, 0, 1));
}

TEST(Extended, ValuesBeyondTheLargestAreRefused)
{
    for (const char* text : {"1.18973149535723176509E+4932", "1.0E+4933", "-1.0E+99999999999999"}) {
        TDecimalNumber number;
        ASSERT_TRUE(ParseDecimal(text, number));
        TExtended80 value;
        EXPECT_FALSE(ExtendedFromDecimal(number, value)) << text;
    }
}

TEST(Extended, WritesTheShortestDecimalThatReadsBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0.05292", "0.05292"},
        {"28.5714285714286", "28.5714285714286"},
        {"100", "100.0"},
        {"-0.1", "-0.1"},
        {"1e300", "1.0E+300"},
        {"0.00001", "0.00001"},
        {"0.000001", "1.0E-6"},
        {"18446744073709551616", "18446744073709551616.0"},
        {"1.18973149535723176502E+4932", "1.189731495357231765E+4932"},
        {"3.6451995318824746025E-4951", "4.0E-4951"},
        {"-0", "-0.0"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ToText(FromText(text)), expected) << text;
}

TEST(Extended, RandomValuesSurviveTextAndMatchTheMachine)
{
    std::mt19937_64 random(1204);
    for (int i = 0; i < 1500; ++i) {
        // Mostly everyday exponents, some anywhere in the range, some denormal.
        const int spread = i % 10 == 0 ? 32766 : 200;
        int exponent = 16383 - spread / 2 + static_cast<int>(random() % static_cast<uint64_t>(spread));
        uint64_t mantissa = random() | 0x8000000000000000;
        if (i % 7 == 0)
            mantissa = 0x8000000000000000; // a power of two: the interval below is narrower
        if (i % 50 == 0) {
            exponent = 0;
            mantissa >>= 1 + random() % 63;
        }
        const TExtended80 value = TExtended80::Make(random() % 2 == 0, exponent, mantissa);

        const TDecimalNumber decimal = ExtendedToDecimal(value);
        ASSERT_LE(decimal.Digits.size(), 21u);
        TExtended80 back;
        ASSERT_TRUE(ExtendedFromDecimal(decimal, back));
        ASSERT_EQ(back, value) << FormatDecimal(decimal);
        // No decimal with one digit fewer reads back, on either side.
        if (decimal.Digits.size() > 1) {
            for (bool up : {false, true}) {
                const bool read = ExtendedFromDecimal(CutDecimal(decimal, decimal.Digits.size() - 1, up), back);
                ASSERT_FALSE(read && back == value) << FormatDecimal(decimal);
            }
        }
        if constexpr (cLongDoubleIsExtended) {
            // The C library's correctly rounded reading agrees with ours.
            ASSERT_EQ(RawBytes(std::strtold(FormatDecimal(decimal).c_str(), nullptr)), value);
            ASSERT_EQ(RawBytes(ExtendedToLongDouble(value)), value);
            ASSERT_EQ(ExtendedFromLongDouble(ExtendedToLongDouble(value)), value);
        }
    }
}

TEST(Extended, RandomDecimalsReadLikeTheMachine)
{
    if constexpr (!cLongDoubleIsExtended)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    std::mt19937_64 random(33);
    for (int i = 0; i < 3000; ++i) {
        std::string digits = std::to_string(1 + random() % 9);
        const size_t count = random() % 40;
        for (size_t d = 0; d < count; ++d)
            digits += static_cast<char>('0' + random() % 10);
        const int exponent = static_cast<int>(random() % 9000) - 4500;
        const std::string text = digits + "E" + std::to_string(exponent);
        TDecimalNumber number;
        ASSERT_TRUE(ParseDecimal(text, number));
        TExtended80 value;
        ASSERT_TRUE(ExtendedFromDecimal(number, value));
        ASSERT_EQ(value, RawBytes(std::strtold(text.c_str(), nullptr))) << text;
    }
}

TEST(Extended, SpecialValuesAndLongDoubles)
{
    EXPECT_TRUE(TExtended80::Infinity(false).IsInfinity());
    EXPECT_TRUE(TExtended80::NaN(true).IsNaN());
    EXPECT_TRUE(TExtended80::NaN(true).Negative());
    // The integer bit missing: a pseudo-infinity, which counts as NaN.
    EXPECT_TRUE(TExtended80::Make(false, 0x7FFF, 0).IsNaN());

    EXPECT_TRUE(std::isinf(ExtendedToLongDouble(TExtended80::Infinity(true))));
    EXPECT_LT(ExtendedToLongDouble(TExtended80::Infinity(true)), 0);
    EXPECT_TRUE(std::isnan(ExtendedToLongDouble(TExtended80::NaN(false))));
    EXPECT_EQ(ExtendedFromLongDouble(-HUGE_VALL), TExtended80::Infinity(true));
    EXPECT_EQ(ExtendedFromLongDouble(0.05292L), FromText("0.05292"));
    EXPECT_EQ(ExtendedToLongDouble(FromText("-2.5")), -2.5L);
    // An unnormal (integer bit clear) has the value of its bits, read back canonical.
    const TExtended80 unnormal = TExtended80::Make(false, 0x3FFF, 0x4000000000000000);
    EXPECT_EQ(ToText(unnormal), "0.5");
}
