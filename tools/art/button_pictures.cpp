/*
 * Gathers the button pictures from the menus' button rows. Each row's icon number indexes the
 * result, which grows to fit. Rows that share an icon narrow the caption to their shared leading
 * words, and the last such row sets the colour and block.
 */
#include "button_pictures.h"

#include "platform/text_reader.h"

namespace {

// The words both texts begin with.
std::string CommonLeadingWords(const std::string& a, const std::string& b)
{
    const std::vector<std::string> left = SplitWords(a), right = SplitWords(b);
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
        // The first row for an icon sets the whole caption; later rows keep only the words up to
        // the first mismatch.
        picture.caption = used[icon] ? CommonLeadingWords(picture.caption, row.text) : row.text;
        picture.colour = row.colour;
        picture.block = row.BlockAdded();
        used[icon] = true;
    });
    return pictures;
}
