#include "Server/model/PictureStore.h"

namespace DmData {

PictureStore::~PictureStore() = default;

void PictureStore::Clear() {}

void PictureStore::IndexDataSlide(const PptSlide&) {}

void PictureStore::LoadPictures(const PptSlide&, const std::set<std::string>&) {}

bool PictureStore::HasUnstoredPictures(const std::set<std::string>&) const {
    return false;
}

bool PictureStore::StorePictures(const PptSlide&, const std::set<std::string>&) {
    return false;
}

} // namespace DmData
