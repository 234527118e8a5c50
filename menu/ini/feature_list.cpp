/*
 * Writes and reads the tab-separated feature listing. format_feature_list puts out key, group,
 * decimal flags, title and help for each stored feature, then any choices as a sixth field joined
 * by "|". parse_feature_list splits the lines and fields back into FeatureDesc values.
 */
#include "menu/ini/feature_list.h"

#include <cstdlib>

namespace ornast {

namespace {

// Pieces between separators; text after the last separator is a last piece.
std::vector<std::string> Split(std::string_view text, char separator) {
    // Empty text gives one empty piece, and "a||b" split on '|' gives "a", "" and "b".
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::string format_feature_list(const std::vector<FeatureDesc>& features) {
    std::string text;
    for (const FeatureDesc& f : features) {
        if (f.flags & kFeatureNotStored) continue;
        text += f.key + '\t' + f.group + '\t' + std::to_string(f.flags) + '\t' + f.title + '\t' + f.help;
        for (size_t i = 0; i < f.choices.size(); ++i) {
            // The first choice follows a TAB as the sixth field and the rest follow "|", so
            // choices "x" and "y" add "\tx|y".
            text += i == 0 ? '\t' : '|';
            text += f.choices[i];
        }
        text += '\n';
    }
    return text;
}

std::vector<FeatureDesc> parse_feature_list(std::string_view text) {
    std::vector<FeatureDesc> features;
    std::vector<std::string> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // text ended with LF
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = Split(line, '\t');
        // Fields beyond the sixth are ignored, and a line that ends in CR loses only that CR.
        if (fields.size() < 5) continue;
        FeatureDesc f;
        f.key = fields[0];
        f.group = fields[1];
        // Flags text that is not a number reads as 0.
        f.flags = uint32_t(std::strtoul(fields[2].c_str(), nullptr, 10));
        f.title = fields[3];
        f.help = fields[4];
        if (fields.size() > 5 && !fields[5].empty()) {
            f.choices = Split(fields[5], '|');
            if (f.choices.back().empty()) f.choices.pop_back();  // a closing "|" adds none
        }
        features.push_back(std::move(f));
    }
    return features;
}

}  // namespace ornast
