#pragma once
#include "Platform/richtext/RichEdit.h"

namespace DmData {

// Makes the rich-text engine ready; true when it can be used. Called at
// start-up and by every CRichEditCtrl20::Create.
bool InitRichEdit20();

// The rich-edit control the text classes build on, exchanging paragraph
// formats with all their fields.
class CRichEditCtrl20 : public RichText::RichEdit {
public:
    // Readies the control; false, and nothing usable, when the engine cannot be had.
    bool Create();

    // The paragraph format of the selection; returns the mask of the
    // attributes uniform over it.
    uint32_t GetParaFormat2(RichText::ParaFormat& pf) const { return GetParaFormat(pf); }
    // Applies the attributes of pf.dwMask to the paragraphs of the selection.
    bool SetParaFormat2(const RichText::ParaFormat& pf) { return SetParaFormat(pf); }
};

} // namespace DmData
