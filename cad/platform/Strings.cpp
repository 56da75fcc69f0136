/*
 * Keeps an ordered list of strings and calls OnChange after edits. The handler runs synchronously
 * once the list is updated, so it sees the new contents. SetStrings, Clear, Assign and SetText
 * stay silent when nothing would differ.
 */
#include "cad/platform/Strings.h"

#include <algorithm>
#include <stdexcept>

void TStrings::Changed() {
  if (OnChange) OnChange();
}

void TStrings::SetStrings(int Index, const std::string& S) {
  // A negative Index becomes a huge size_t, so at() throws for it too.
  std::string& Item = FItems.at(size_t(Index));
  if (Item == S) return;
  Item = S;
  Changed();
}

int TStrings::Add(const std::string& S) {
  FItems.push_back(S);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int Index, const std::string& S) {
  // Index equal to Count is allowed and appends.
  if (Index < 0 || Index > Count()) throw std::out_of_range("List index out of bounds");
  FItems.insert(FItems.begin() + Index, S);
  Changed();
}

void TStrings::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds");
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStrings::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStrings::IndexOf(const std::string& S) const {
  const auto It = std::find(FItems.begin(), FItems.end(), S);
  return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TStrings::Assign(const TStrings& Source) {
  if (FItems == Source.FItems) return;
  FItems = Source.FItems;
  Changed();
}

std::string TStrings::Text() const {
  std::string S;
  for (const std::string& Line : FItems) S += Line + "\n";
  return S;
}

// A line break after the last line ends that line rather than starting an empty one.
void TStrings::SetText(const std::string& S) {
  std::vector<std::string> Lines;
  size_t Start = 0;
  while (Start < S.size()) {
    size_t End = S.find('\n', Start);
    if (End == std::string::npos) End = S.size();
    // Drops the carriage return of a CRLF break, so "a\r\n\nb" gives "a", an empty line and "b".
    const size_t Stop = End > Start && S[End - 1] == '\r' ? End - 1 : End;
    Lines.push_back(S.substr(Start, Stop - Start));
    Start = End + 1;
  }
  if (Lines == FItems) return;
  FItems = std::move(Lines);
  Changed();
}
