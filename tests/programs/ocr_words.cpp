// Whether a text read back from the screen (OCR) holds a line's words in reading order:
//
//   ocr_words LINE READ_BACK_FILE [--reversed]
//
// Both are compared word by word after the letters OCR tells apart least reliably are folded
// together (diacritics, tatweel, the forms of alef, yeh and heh, presentation forms):
// the longest run of the line's words found in order in the read-back text (a word read with
// one letter wrong still counts when it has four letters or more; a word read in two pieces,
// or two words read as one, count) must hold at least three quarters of the line's words. Prints what was found; exit 0 when the line is there, 1 when
// not, 2 on bad arguments. --reversed compares the read-back words in reverse order (a text
// drawn backwards read forwards), which must not pass for a line of two words or more.

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Word = std::u32string;

char32_t fold(char32_t c) {
    switch (c) {
        case 0x0622: case 0x0623: case 0x0625: case 0x0671: return 0x0627;  // alef forms
        case 0x0649: case 0x0626: return 0x064A;                            // alef maksura, yeh with hamza
        case 0x0629: return 0x0647;                                         // teh marbuta
        case 0x0624: return 0x0648;                                         // waw with hamza
        default: return c;
    }
}

bool dropped(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640;  // tashkeel, superscript alef, tatweel
}

std::vector<Word> wordsOf(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (nfkc && U_SUCCESS(status)) text = nfkc->normalize(text, status);
    std::vector<Word> words;
    Word current;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const auto c = static_cast<char32_t>(text.char32At(i));
        if (dropped(c)) continue;
        if (u_isalnum(static_cast<UChar32>(c))) {
            current += fold(static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

bool sameWord(const Word& a, const Word& b) {
    if (a == b) return true;
    if (a.size() < 4 || b.size() < 4) return false;
    // At most one letter replaced, added or left out.
    const std::size_t n = a.size(), m = b.size();
    if (n > m + 1 || m > n + 1) return false;
    std::vector<std::size_t> previous(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= m; ++j)
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, row);
    }
    return previous[m] <= 1;
}

// The longest sequence of the line's words found in the read-back words in the same order. A
// word OCR split in two (a gap read inside it) counts as found in the two pieces, and two words
// read as one (the gap between them missed) count as both found.
std::size_t wordsInOrder(const std::vector<Word>& line, const std::vector<Word>& read) {
    std::vector<std::vector<std::size_t>> best(line.size() + 1, std::vector<std::size_t>(read.size() + 1, 0));
    for (std::size_t i = 1; i <= line.size(); ++i)
        for (std::size_t j = 1; j <= read.size(); ++j) {
            std::size_t b = std::max(best[i - 1][j], best[i][j - 1]);
            if (sameWord(line[i - 1], read[j - 1])) b = std::max(b, best[i - 1][j - 1] + 1);
            if (j >= 2 && sameWord(line[i - 1], read[j - 2] + read[j - 1])) b = std::max(b, best[i - 1][j - 2] + 1);
            if (i >= 2 && sameWord(line[i - 2] + line[i - 1], read[j - 1])) b = std::max(b, best[i - 2][j - 1] + 2);
            best[i][j] = b;
        }
    return best[line.size()][read.size()];
}

std::string utf8(const Word& word) {
    std::string out;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(word.data()), static_cast<int32_t>(word.size()))
        .toUTF8String(out);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--reversed")) {
        std::cerr << "usage: ocr_words LINE READ_BACK_FILE [--reversed]\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "ocr_words: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::ostringstream readBack;
    readBack << in.rdbuf();
    const std::vector<Word> line = wordsOf(argv[1]);
    std::vector<Word> read = wordsOf(readBack.str());
    if (argc == 4) std::reverse(read.begin(), read.end());
    if (line.empty()) {
        std::cerr << "ocr_words: the line has no words\n";
        return 2;
    }
    const std::size_t found = wordsInOrder(line, read);
    const std::size_t needed = (line.size() * 2 + 2) / 3;
    std::cout << found << " of " << line.size() << " words in order (" << needed << " needed); read:";
    for (const Word& w : read) std::cout << ' ' << utf8(w);
    std::cout << "\n";
    return found >= needed ? 0 : 1;
}
