/*
 * Answers false for any number and leaves the recipe untouched.
 */
#include "Server/render/OutlineRecipe.h"

namespace DmRenderer {

bool BuildSymbolRecipe(int, Recipe&) {
    return false;
}

} // namespace DmRenderer
