/*
 * Gives the add-in's texts by number, from a fixed English table or from a per-locale file laid
 * over it. InitResources fills the override map, Get asks that map first and then the table, and
 * LocalizeCaption uses Get for captions that start with a number mark. The locale id that picks
 * the file can come from the environment through UserDefaultLocaleId. The functions at the end
 * build error texts and strip menu marks from captions.
 */
#include "Addin/core/StringTable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace DioramixAddIn {

namespace {

// Built on first use and shared by all string tables. The numbers have gaps (117 and 121, for
// example), so a lookup has to allow for a missing one.
const std::map<int, std::string>& Table() {
    static const std::map<int, std::string> table{
        {101, "Panel"},
        {102, "Show Dioramix &Panel..."},
        {103, "Show Dioramix &Library..."},
        {104, "&Convert Shapes to 3D"},
        {105, "New Dioramix &Slide"},
        {106, "&Insert Dioramix Image"},
        {107, "&Edit Dioramix Image"},
        {108, "Change Image &Resolution"},
        {109, "I&mprove Image Quality of Dioramix Image"},
        {110, "Improve Image &Quality of All Dioramix Images"},
        {111, "&Update Dioramix Image"},
        {112, "Up&date All Dioramix Images"},
        {113, "Upd&ate and Improve Image Quality of All Dioramix Images"},
        {114, "Rem&ove Unused Pictures from the Data Slide"},
        {115, "Abo&ut Dioramix..."},
        {116, "Dioramix &Help..."},
        {118, "Build number: "},
        {119, "Unable to run Dioramix."},
        {120, "Unable to open the Dioramix Panel."},
        {122, "There are no slides."},
        {123, "There is no current slide."},
        {124, "This command will only work in a slide view."},
        {125, "No shapes are selected."},
        {126, "There was a problem adding a new slide."},
        {127, "No Dioramix image is selected."},
        {128, "The quality of the selected image cannot be improved further."},
        {129, "The quality of the selected images cannot be improved further."},
        {130, "The selected shape is already a Dioramix image. Would you like to edit it?"},
        {131, "screen pixels per cm"},
        {132, "screen pixels per inch"},
        {133, "The values are invalid."},
        {134, "&Draft quality:"},
        {135, "&Best quality:"},
        {136, "Measurement &units:"},
        {137, "&Reset Values"},
        {138, "OK"},
        {139, "Cancel"},
        {140, "inches"},
        {141, "centimeters"},
        {142, "Image Resolution"},
        {143, "Insert Char&t..."},
        {144, "Insert Slide La&yout..."},
        {145,
         "Resolutions of images created with Dioramix. For projecting and printing, you might want to use "
         "higher resolutions."},
        {146, "B&est quality for animated images:"},
        {147, "Edit"},
        {148, "Convert &Bullet List"},
        {149, "I&nsert List"},
    };
    return table;
}

} // namespace

std::string StringTable::English(int id) {
    const auto it = Table().find(id);
    return it == Table().end() ? std::string() : it->second;
}

void StringTable::InitResources(const std::filesystem::path& folder, std::uint32_t localeId) {
    // Cleared before the file is opened, so changing to a locale without a file gives English and
    // not the texts of the locale before.
    override_.clear();
    loaded_ = false;
    std::ifstream in(folder / SatelliteName(localeId));
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a Windows line end in the line, where it would
        // become part of the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        char* end = nullptr;
        const long id = std::strtol(line.c_str(), &end, 10);
        // The number must reach exactly to the tab, so "137x<TAB>OK" is skipped. Only the first
        // tab separates; later ones belong to the text. When a number comes twice, the later line
        // wins.
        if (end != line.c_str() + tab)
            continue;
        override_[static_cast<int>(id)] = line.substr(tab + 1);
    }
    loaded_ = true;
}

// An override with empty text still counts as found and hides the English one.
std::string StringTable::Get(int id) const {
    if (const auto it = override_.find(id); it != override_.end())
        return it->second;
    return English(id);
}

// For "#137 &Reset Values" the digits end at index 4, where the blank stands, and text 137
// replaces the whole caption. "#137" alone works too, while "#12a" and "#" stay as they are.
std::string StringTable::LocalizeCaption(const std::string& caption) const {
    if (caption.empty() || caption[0] != '#')
        return caption;
    size_t end = 1;
    while (end < caption.size() && caption[end] >= '0' && caption[end] <= '9')
        ++end;
    if (end == 1 || (end < caption.size() && caption[end] != ' '))
        return caption;
    const std::string text = Get(std::atoi(caption.substr(1, end - 1).c_str()));
    // An empty text means the number is unknown (or overridden with nothing), and the caption then
    // stays whole, number mark included.
    return text.empty() ? caption : text;
}

std::string StringTable::SatelliteName(std::uint32_t localeId) {
    char hex[16];
    // No leading zeros: 0x0407 gives "407". File names must follow that form to be found. Eight
    // digits at most, so the buffer is large enough.
    std::snprintf(hex, sizeof hex, "%X", localeId);
    return std::string("DioramixAddIn") + hex + ".clsResources";
}

// Tries the full name first, then the language alone. "de_LU.UTF-8" is cut to "de_LU", which is
// not in the first map, and "de" then gives 0x0407. Names in neither map, such as "C", end at US
// English.
std::uint32_t StringTable::LocaleIdOf(const std::string& localeName) {
    // Language and region as POSIX names them, the common ones.
    static const std::map<std::string, std::uint32_t> ids{
        {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"de_DE", 0x0407},
        {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"fr_FR", 0x040C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C},
        {"fr_BE", 0x080C}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"it_IT", 0x0410}, {"nl_NL", 0x0413},
        {"nl_BE", 0x0813}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"sv_SE", 0x041D}, {"da_DK", 0x0406},
        {"nb_NO", 0x0414}, {"fi_FI", 0x040B}, {"pl_PL", 0x0415}, {"cs_CZ", 0x0405}, {"hu_HU", 0x040E},
        {"ru_RU", 0x0419}, {"tr_TR", 0x041F}, {"ja_JP", 0x0411}, {"ko_KR", 0x0412}, {"zh_CN", 0x0804},
        {"zh_TW", 0x0404}, {"el_GR", 0x0408}};
    static const std::map<std::string, std::uint32_t> languages{
        {"en", 0x0409}, {"de", 0x0407}, {"fr", 0x040C}, {"es", 0x0C0A}, {"it", 0x0410},
        {"nl", 0x0413}, {"pt", 0x0416}, {"sv", 0x041D}, {"da", 0x0406}, {"nb", 0x0414},
        {"fi", 0x040B}, {"pl", 0x0415}, {"cs", 0x0405}, {"hu", 0x040E}, {"ru", 0x0419},
        {"tr", 0x041F}, {"ja", 0x0411}, {"ko", 0x0412}, {"zh", 0x0804}, {"el", 0x0408}};
    // Drops the encoding and modifier. Without either, find_first_of gives npos and substr keeps
    // the whole name.
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    if (const auto it = ids.find(name); it != ids.end())
        return it->second;
    if (const auto it = languages.find(name.substr(0, name.find('_'))); it != languages.end())
        return it->second;
    return 0x0409;
}

std::uint32_t StringTable::UserDefaultLocaleId() {
    // The first variable that is set and not empty decides, even when its language is unknown. The
    // order is the POSIX one, in which LC_ALL overrides the others.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v)
            return LocaleIdOf(v);
    return 0x0409;
}

// With operation "Save", description "Disk full" and number 5 the text is "Error: Save: Disk full
// (5)". An empty operation leaves out its part and the colon.
ErrorBox MakeErrorBox(const std::string& operation, const std::string& description, std::int32_t number) {
    std::string text = "Error: ";
    if (!operation.empty())
        text += operation + ": ";
    text += description + " (" + std::to_string(number) + ")";
    return {text, std::string("Error in ") + AddInTitle};
}

std::string PlainCaption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A doubled mark stands for a real ampersand: "A && B" becomes "A & B". The index
            // moves past the second one so that it is not read as a mark of its own.
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    // Takes off every dot at the end, so a full stop goes as well as an ellipsis.
    while (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

} // namespace DioramixAddIn
