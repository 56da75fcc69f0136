#pragma once
// An ordered list of UTF-8 strings with change notification.

#include <functional>
#include <string>
#include <vector>

class TStrings {
 public:
  int Count() const { return int(FItems.size()); }
  const std::string& Strings(int Index) const { return FItems.at(size_t(Index)); }
  const std::string& operator[](int Index) const { return Strings(Index); }
  void SetStrings(int Index, const std::string& S);

  int Add(const std::string& S);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  int IndexOf(const std::string& S) const;  // -1 when absent
  void Assign(const TStrings& Source);
  bool Equals(const TStrings& Other) const { return FItems == Other.FItems; }

  // The lines joined with "\n" (a trailing line break after the last line), and split back.
  std::string Text() const;
  void SetText(const std::string& S);

  const std::vector<std::string>& Items() const { return FItems; }

  std::function<void()> OnChange;

 private:
  void Changed();
  std::vector<std::string> FItems;
};

using TStringList = TStrings;
