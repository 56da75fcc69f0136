/*
 * Carries whole the strings that a shape's record would cut, together with its label and a
 * connector's kept-route mark. WriteLongStrings emits one entry per string or list that needs it:
 * kind byte, length, payload. ApplyLongStrings walks the entries to the end of the block and hands
 * the payloads of known kinds to ApplyEntry, which sets the values on the shape. It has to run
 * after the record is loaded, since the entries replace what the record left.
 */
#include "cad/document/LongStrings.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "cad/shapes/LinkLine.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"

namespace {

// Entry kinds; a list entry replaces the whole list, so the record's cut pieces never mix
// with the whole strings.
enum class TLongString : uint8_t {
  // These numbers are stored in documents, so existing ones must keep their values. A new kind
  // goes after KeptRoute, and the range check in ApplyLongStrings must then name it as the last.
  Name = 1, Caption, Info, FontName, InfoLines, UserData, TextLines, RuleText, Label, KeptRoute
};

// The record keeps length mod 256 bytes: 255 survive whole, 256 leave nothing and 300 leave 44.
constexpr size_t kRecordStringLimit = 255;

// The label has no field in the record, so it always travels here, unless it is empty and its
// settings are the defaults: documents from before labels then read as they were written.
bool HasLabel(const TMyShape& S) {
  // An empty label moved to position 0.25 still gets an entry, so the setting survives.
  return !S.Label().empty() || S.LabelHAlign() != TAlignment::taCenter || S.LabelVAlign() != TVAlignment::vaMiddle ||
         S.LabelPosition() != 0.5;
}

bool Fits(const std::string& S) { return S.size() <= kRecordStringLimit; }

// One string over the limit sends the whole list; an empty list fits.
bool AllFit(const std::vector<std::string>& List) {
  for (const std::string& S : List)
    if (!Fits(S)) return false;
  return true;
}

void WriteEntry(TStream& Stream, TLongString Kind, const TMemoryStream& Payload) {
  Stream.WriteByte(uint8_t(Kind));
  if (Payload.Bytes().size() > UINT32_MAX) throw EWriteError("String too long for a document");
  Stream.WriteUInt32(uint32_t(Payload.Bytes().size()));
  Stream.WriteBuffer(Payload.Memory(), int64_t(Payload.Bytes().size()));
}

void WriteStringEntry(TStream& Stream, TLongString Kind, const std::string& S) {
  if (Fits(S)) return;
  TMemoryStream Payload;
  WriteText(Payload, S);
  WriteEntry(Stream, Kind, Payload);
}

void WriteListEntry(TStream& Stream, TLongString Kind, const std::vector<std::string>& List) {
  if (AllFit(List)) return;
  TMemoryStream Payload;
  Payload.WriteUInt32(uint32_t(List.size()));
  for (const std::string& S : List) WriteText(Payload, S);
  WriteEntry(Stream, Kind, Payload);
}

// 4 is the least a string takes, its length alone; the user data below passes 8 for a key and a
// value.
std::vector<std::string> ReadList(TDocReader& Reader, const char* What) {
  std::vector<std::string> List(size_t(Reader.Count(4, What)));
  for (std::string& S : List) S = Reader.Text(What);
  return List;
}

void SetFontNameQuietly(TMyShape& Shape, const std::string& Name) {
  // The shape's own font only: the change must not reach members by their list positions.
  TFont& Font = Shape.Font();
  // With OnChange empty the new name is set without a notification, and the handler is put back
  // for later changes.
  TNotifyCallback Saved = std::exchange(Font.OnChange, nullptr);
  Font.SetName(Name);
  Font.OnChange = std::move(Saved);
}

void ApplyEntry(TLongString Kind, TDocReader& Payload, TMyShape& Shape) {
  switch (Kind) {
    case TLongString::Name: {
      // Taken before Text moves the reader, so a name the shape rejects is reported at the byte
      // where it starts.
      const int64_t At = Payload.Offset();
      try {
        Shape.SetName(Payload.Text("name"));
      } catch (const std::invalid_argument& E) {
        DamagedDocument(E.what(), At);
      }
      return;
    }
    case TLongString::Caption: Shape.SetCaption(Payload.Text("caption")); return;
    case TLongString::Info: Shape.SetInfo(Payload.Text("info")); return;
    case TLongString::FontName: SetFontNameQuietly(Shape, Payload.Text("font name")); return;
    case TLongString::InfoLines: {
      TStrings Lines;
      for (const std::string& S : ReadList(Payload, "label line count")) Lines.Add(S);
      Shape.MultiInfo().Assign(Lines);
      return;
    }
    case TLongString::UserData: {
      const int32_t Count = Payload.Count(8, "user data count");
      TUserData Data;
      for (int32_t I = 0; I < Count; ++I) {
        // The key is read in a statement of its own because C++ leaves the order of argument
        // evaluation open; two reads in one call could swap key and value.
        std::string Key = Payload.Text("user data key");
        Data.AddItem(Key, Payload.Text("user data value"));
      }
      Shape.SetUserData(Data);
      return;
    }
    case TLongString::TextLines: {
      auto* Text = dynamic_cast<TMyText*>(&Shape);
      if (!Text) Payload.Fail("text lines for a shape that is no text box");
      TStrings Lines;
      for (const std::string& S : ReadList(Payload, "text line count")) Lines.Add(S);
      Text->SetLines(Lines);
      return;
    }
    case TLongString::RuleText: {
      auto* Rule = dynamic_cast<TMyRuleLine*>(&Shape);
      if (!Rule) Payload.Fail("rule line text for a shape that is no rule line");
      Rule->SetUserInfo(Payload.Text("rule line text"));
      return;
    }
    case TLongString::Label: {
      // All four values are read before the first setter runs, so an entry that breaks off or
      // fails the range check leaves the label alone.
      std::string Text = Payload.Text("label");
      const auto HAlign = Payload.Enum(TAlignment::taCenter, "label alignment");
      const auto VAlign = Payload.Enum(TVAlignment::vaBottom, "label vertical alignment");
      const int64_t At = Payload.Offset();
      const double Position = Payload.Double("label position");
      if (Position < 0 || Position > 1) DamagedDocument("label position outside 0 .. 1", At);
      Shape.SetLabel(Text);
      Shape.SetLabelHAlign(HAlign);
      Shape.SetLabelVAlign(VAlign);
      Shape.SetLabelPosition(Position);
      return;
    }
    case TLongString::KeptRoute: {
      auto* Line = dynamic_cast<TMyLinkLine*>(&Shape);
      if (!Line) Payload.Fail("kept route for a shape that is no connector");
      // The entry has no payload: its presence is the whole message.
      Line->SetAutoRoute(false);
      return;
    }
  }
}

}  // namespace

void WriteLongStrings(TStream& Stream, const TMyShape& Shape) {
  WriteStringEntry(Stream, TLongString::Name, Shape.Name());
  WriteStringEntry(Stream, TLongString::Caption, Shape.Caption());
  WriteStringEntry(Stream, TLongString::Info, Shape.Info());
  WriteStringEntry(Stream, TLongString::FontName, Shape.Font().Name());
  WriteListEntry(Stream, TLongString::InfoLines, Shape.MultiInfo().Items());
  // One long key or value sends all pairs, since the entry replaces the whole set on reading.
  bool UserDataFits = true;
  for (const TUserDataItem& Item : Shape.UserData().Items()) UserDataFits = UserDataFits && Fits(Item.Key) && Fits(Item.Value);
  if (!UserDataFits) {
    TMemoryStream Payload;
    Payload.WriteInt32(Shape.UserData().Count());
    for (const TUserDataItem& Item : Shape.UserData().Items()) {
      WriteText(Payload, Item.Key);
      WriteText(Payload, Item.Value);
    }
    WriteEntry(Stream, TLongString::UserData, Payload);
  }
  if (const auto* Text = dynamic_cast<const TMyText*>(&Shape)) WriteListEntry(Stream, TLongString::TextLines, Text->Lines().Items());
  if (const auto* Rule = dynamic_cast<const TMyRuleLine*>(&Shape)) WriteStringEntry(Stream, TLongString::RuleText, Rule->UserInfo());
  if (HasLabel(Shape)) {
    TMemoryStream Payload;
    WriteText(Payload, Shape.Label());
    Payload.WriteByte(uint8_t(Shape.LabelHAlign()));
    Payload.WriteByte(uint8_t(Shape.LabelVAlign()));
    Payload.WriteDouble(Shape.LabelPosition());
    WriteEntry(Stream, TLongString::Label, Payload);
  }
  // A route the user laid out by dragging a segment stays as it is until its end shapes
  // change; the record holds its vertices, this entry that they are to be kept.
  if (const auto* Line = dynamic_cast<const TMyLinkLine*>(&Shape); Line && !Line->AutoRoute())
    WriteEntry(Stream, TLongString::KeptRoute, TMemoryStream());
}

void ApplyLongStrings(TDocReader Reader, TMyShape& Shape, std::vector<std::string>& Warnings) {
  while (!Reader.AtEnd()) {
    const int64_t At = Reader.Offset();
    const uint8_t Kind = Reader.Byte("string entry kind");
    // Sub moves Reader past the payload before the kind is looked at, so an unknown entry is
    // skipped by its length: kind 11 with 6 bytes costs a warning and reading goes on after them.
    TDocReader Payload = Reader.Sub(Reader.UInt32("string entry length"), "string entry");
    if (Kind < uint8_t(TLongString::Name) || Kind > uint8_t(TLongString::KeptRoute)) {
      Warnings.push_back("byte " + std::to_string(At) + ": string entry of unknown kind " + std::to_string(Kind) +
                         " skipped");
      continue;
    }
    ApplyEntry(TLongString(Kind), Payload, Shape);
    // Bytes left in a known entry mean its length and contents disagree, which counts as damage.
    if (!Payload.AtEnd()) Payload.Fail("string entry longer than its contents");
  }
}
