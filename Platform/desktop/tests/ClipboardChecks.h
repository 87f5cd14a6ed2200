/*
 * Takes a clipboard through clearing, adding, replacing and empty data, each step building on what
 * the last one left. What the clipboard held before is lost.
 */
#pragma once
#include "Platform/desktop/Clipboard.h"

#include <gtest/gtest.h>

namespace DmTest {

// Exercises the semantics every clipboard must share.
inline void CheckClipboardFormats(Desktop::Clipboard& cb) {
    cb.Clear();
    EXPECT_FALSE(cb.Has("DioramixData"));
    EXPECT_FALSE(cb.Get("DioramixData"));

    ASSERT_TRUE(cb.Put("DioramixData", "<Dioramix/>", true));
    // C3 A9 is é in UTF-8 and must come back byte for byte. With false the DioramixData put before
    // stays.
    ASSERT_TRUE(cb.Put(Desktop::PlainTextFormat, "caf\xC3\xA9", false));
    EXPECT_EQ("<Dioramix/>", cb.Get("DioramixData").value_or("?"));
    EXPECT_EQ("caf\xC3\xA9", cb.Get(Desktop::PlainTextFormat).value_or("?"));
    EXPECT_TRUE(cb.Has(Desktop::PlainTextFormat));

    ASSERT_TRUE(cb.Put(Desktop::RichTextFormat, "{\\rtf1 x}", true)); // replaces everything
    EXPECT_EQ("{\\rtf1 x}", cb.Get(Desktop::RichTextFormat).value_or("?"));
    EXPECT_FALSE(cb.Has("DioramixData"));
    EXPECT_FALSE(cb.Has(Desktop::PlainTextFormat));

    ASSERT_TRUE(cb.Put("DioramixData", "", false)); // empty data is still data
    EXPECT_TRUE(cb.Has("DioramixData"));
    // The "?" would show a missing value, which "" alone could not be told from.
    EXPECT_EQ("", cb.Get("DioramixData").value_or("?"));

    cb.Clear();
    EXPECT_FALSE(cb.Has(Desktop::RichTextFormat));
}

} // namespace DmTest
