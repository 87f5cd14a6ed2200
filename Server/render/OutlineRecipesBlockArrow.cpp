/*
 * Answers false for any number and leaves the recipe untouched.
 */
#include "Server/render/OutlineRecipe.h"

namespace DmRenderer {

bool BuildBlockArrowRecipe(int, Recipe&) {
    return false;
}

} // namespace DmRenderer
