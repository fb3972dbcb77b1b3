#include "button_pictures.h"

#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The words both texts begin with.
std::string CommonLeadingWords(const std::string& a, const std::string& b)
{
    const std::vector<std::string> left = Words(a), right = Words(b);
    std::string common;
    for (size_t i = 0; i < left.size() && i < right.size() && left[i] == right[i]; ++i)
        common += (common.empty() ? "" : " ") + left[i];
    return common;
}

}  // namespace

std::vector<ButtonPicture> ButtonPictures()
{
    std::vector<ButtonPicture> pictures;
    std::vector<bool> used;
    ButtonTables::ForEachButtonRow([&](const ButtonTables::ButtonRow& row) {
        const size_t icon = static_cast<size_t>(row.icon);
        if (icon >= pictures.size()) {
            pictures.resize(icon + 1, {"", BlockColour::kBlue, nullptr});
            used.resize(icon + 1, false);
        }
        ButtonPicture& picture = pictures[icon];
        picture.caption = used[icon] ? CommonLeadingWords(picture.caption, row.text) : row.text;
        picture.colour = row.colour;
        picture.block = row.BlockAdded();
        used[icon] = true;
    });
    return pictures;
}
