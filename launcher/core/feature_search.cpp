/*
 * Finds the features whose text holds every word of a search, folding only ASCII A to Z on both
 * sides. search_features splits the search into lower-case words and builds one lower-cased
 * haystack per feature from its title, help, group, key and choices. It keeps the feature's index
 * when each word is a substring of that haystack. Group names are collected in order of first
 * match, and the count line is built only when the search has words.
 */
#include "launcher/core/feature_search.h"

#include <algorithm>
#include <sstream>

namespace {

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{lower_ascii(text)};
    // Extraction splits on any whitespace, so runs of spaces, tabs or newlines give no empty
    // words; "  Fast  Mode " gives {"fast", "mode"}.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string searched_text(const ornast::FeatureDesc& feature) {
    // A search word never holds whitespace, so the newline between fields means no match can span
    // two fields.
    std::string text = feature.title + "\n" + feature.help + "\n" + feature.group + "\n" + feature.key;
    for (const std::string& choice : feature.choices) text += "\n" + choice;
    return lower_ascii(text);
}

}  // namespace

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

FeatureSearch search_features(const std::vector<ornast::FeatureDesc>& list, std::string_view text) {
    FeatureSearch search;
    const std::vector<std::string> words = words_of(text);
    // With no words, all_of over an empty range is true, so every index lands in matches while
    // count_line stays empty.
    search.searching = !words.empty();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string haystack = searched_text(list[i]);
        const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return haystack.find(word) != std::string::npos;
        });
        if (!all) continue;
        search.matches.push_back(i);
        // A linear lookup keeps first-match order: matches in groups A, B, A give groups {A, B}.
        if (std::find(search.groups.begin(), search.groups.end(), list[i].group) == search.groups.end())
            search.groups.push_back(list[i].group);
    }
    if (search.searching)
        search.count_line = search.matches.empty() ? "No features match."
                                                   : std::to_string(search.matches.size()) + " of " +
                                                         std::to_string(list.size()) + " features";
    return search;
}
