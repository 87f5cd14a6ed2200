// libFuzzer entry for the RTF reader and writer: whatever is read must be
// written and read back unchanged. Built by fuzz/run-rtf-fuzzer, not by the
// default build.
#include "Platform/richtext/RichEdit.h"
#include "Platform/richtext/RtfReader.h"
#include "Platform/richtext/RtfWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const RichText::Document doc = RichText::ReadRtf(input);
    const std::string written = RichText::WriteRtf(doc);
    const RichText::Document back = RichText::ReadRtf(written);
    if (!(back == doc) || RichText::WriteRtf(back) != written)
        std::abort();

    // Selection fragments and the control's queries on the same input.
    RichText::RichEdit edit;
    edit.StreamIn(RichText::SF_RTF, input);
    const int length = edit.GetTextLength();
    edit.SetSel(length / 3, length - length / 3);
    const std::string part = edit.StreamOut(RichText::SF_RTF | RichText::SFF_SELECTION);
    edit.SetSel(length / 2, length / 2);
    edit.StreamIn(RichText::SF_RTF | RichText::SFF_SELECTION, part);
    for (int line = 0; line < edit.GetLineCount(); ++line)
        (void)edit.PosFromChar(edit.LineIndex(line));
    return 0;
}
