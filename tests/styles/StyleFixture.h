// Documents with text attribute lists and style lists for the style tests: typed attribute
// values, lists of them, style and style-group objects and the workspace's style lists, written
// with the fixture writer in either format and data order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "readdriver/DocumentFixture.h"

namespace vorn::test {

constexpr int32_t kStyleClassId = 2305;

// One group of a text attribute list: one typed value.
struct AttrValue {
  int32_t attrId = 0;
  int32_t valueId = 0;
  int16_t type = 0;
  FixtureData value;
};

inline AttrValue ByteValue(int32_t id, uint8_t v) { return {id, 6916, 1, FixtureData().U8(v)}; }
inline AttrValue Int16Value(int32_t id, int16_t v) { return {id, 6916, 2, FixtureData().I16(v)}; }
inline AttrValue Int32Value(int32_t id, int32_t v) { return {id, 6917, 4, FixtureData().I32(v)}; }
inline AttrValue DoubleValue(int32_t id, double v) { return {id, 7087, 8, FixtureData().F64(v)}; }
inline AttrValue PointValue(int32_t id, double x, double y) {
  return {id, 6946, 16, FixtureData().F64(x).F64(y)};
}
// A value of any layout; its type is its size.
inline AttrValue RecordValue(int32_t id, int32_t valueId, const FixtureData& value) {
  return {id, valueId, int16_t(value.size()), value};
}

// Groups of a text attribute list: per group the id, the group size and one value.
inline FixtureData TextAttrGroups(const std::vector<AttrValue>& values) {
  FixtureData d;
  for (const AttrValue& v : values) {
    d.I32(v.attrId).I16(int16_t(8 + v.type)).I16(1).I32(v.valueId).I16(v.type).Append(v.value);
  }
  return d;
}

// What every real document's default list holds for text to have a size and a scale.
inline std::vector<AttrValue> TextBasics(double size) {
  return {DoubleValue(6915, size), DoubleValue(6918, 1.0), DoubleValue(6933, 1.0)};
}

// The file form of a text attribute list: int16 group count, then the groups.
inline FixtureData TextAttrList(const std::vector<AttrValue>& values) {
  return FixtureData().I16(int16_t(values.size())).Append(TextAttrGroups(values));
}

// One style for StyleDocument::AddStyle.
struct StyleSpec {
  std::string name;
  int32_t basedOn = 0;
  int32_t next = 0;
  std::vector<AttrValue> attrs;
  int32_t group = 0;  // a group made by AddGroup; 0: the root group
  int16_t key = 0;
  int16_t modifiers = 0;
  bool withStyleData = true;
  bool withAttrList = true;
};

// A document whose workspace lists paragraph and character styles. The first style of a kind
// is the list's first uid (as "[No paragraph style]" is); later styles and groups hang in the
// root group (from version 5) or follow in the list (before version 5).
class StyleDocument : public DocumentFixture {
 public:
  explicit StyleDocument(int32_t major = 5, ByteOrder order = ByteOrder::kLittle,
                         FixtureFormat format = FixtureFormat::kPaged)
      : DocumentFixture(major, order, format) {
    AddLayer({});
    AddSpread(true, {PageBounds{}});
  }

  // The workspace's own list (the document's default attributes).
  void SetDefaults(const std::vector<AttrValue>& values) { Workspace().Attr(575, TextAttrList(values)); }

  int32_t AddStyle(bool paragraph, const StyleSpec& spec) {
    const int32_t uid = NextUid();
    FixtureObject& o = model.Add(uid, kStyleClassId);
    if (spec.withStyleData) o.Attr(560, StyleData(spec));
    if (spec.withAttrList) o.Attr(575, TextAttrList(spec.attrs));
    Place(paragraph, uid, spec.group);
    specs_[uid] = spec;
    return uid;
  }

  // Sets a style's based-on and next styles afterwards (for links to styles made later).
  void Relink(int32_t uid, int32_t basedOn, int32_t next) {
    StyleSpec& spec = specs_[uid];
    spec.basedOn = basedOn;
    spec.next = next;
    for (FixtureObject& o : model.objects) {
      if (o.uid != uid) continue;
      for (FixtureAttr& a : o.attrs) {
        if (a.id == 560) a.data = StyleData(spec);
      }
    }
  }

  int32_t AddGroup(bool paragraph, const std::string& name, int32_t parent = 0) {
    const int32_t uid = NextUid();
    model.Add(uid, kStyleClassId).Attr(10450, Name(name));
    Kind(paragraph).groups.push_back({uid, {}});
    Place(paragraph, uid, parent);
    return uid;
  }

  // Lists a uid once more at the list's top level (or as a child of a group).
  void AlsoList(bool paragraph, int32_t uid, int32_t group = 0) { Place(paragraph, uid, group); }

  std::vector<uint8_t> Bytes() {
    for (bool paragraph : {true, false}) WriteKind(paragraph);
    if (!families_.empty()) Workspace().Attr(15878, FixtureData().UidList(families_));
    return DocumentFixture::Bytes();
  }

  // A font family of the uid-list form (kind 1) whose faces are named by their style names; the
  // default face is the one at defaultFace. Answers the family's uid.
  int32_t AddFontFamily(const std::string& family, const std::vector<std::string>& faces,
                        int16_t defaultFace) {
    const int32_t uid = NextUid();
    FixtureData d;
    d.I16(1).Append(Name(family)).Append(Name(family)).I16(defaultFace).I16(defaultFace).I16(-1);
    d.I16(int16_t(faces.size()));
    for (const std::string& face : faces) {
      const std::string full = family + " " + face;
      d.Append(Name(face)).Append(Name(full)).Append(Name(full)).Append(Name(face)).Append(Name(full));
      d.I32(1).Append(CountedStringInt32Count("1.0"));
    }
    model.Add(uid, kFontFamilyClassId).Attr(15877, d);
    families_.push_back(uid);
    return uid;
  }

  // The root group's uid of a kind (version 5 on).
  int32_t RootGroup(bool paragraph) { return Kind(paragraph).root; }

 private:
  struct Group {
    int32_t uid;
    std::vector<int32_t> children;
  };
  struct KindLists {
    int32_t first = 0;
    int32_t root = 0;
    std::vector<int32_t> topLevel;  // after the first
    std::vector<Group> groups;
  };

  KindLists& Kind(bool paragraph) { return paragraph ? paragraph_ : character_; }

  FixtureData StyleData(const StyleSpec& spec) const {
    FixtureData d;
    d.I32(spec.next).I32(spec.basedOn).I32(0);
    if (model.major >= 6) d.I32(0);
    d.I16(spec.key).I16(spec.modifiers).I32(0).Append(Name(spec.name));
    return d;
  }

  void Place(bool paragraph, int32_t uid, int32_t group) {
    KindLists& k = Kind(paragraph);
    if (k.first == 0 && group == 0) {
      k.first = uid;
      return;
    }
    for (Group& g : k.groups) {
      if (g.uid == group) {
        g.children.push_back(uid);
        return;
      }
    }
    k.topLevel.push_back(uid);
  }

  void WriteKind(bool paragraph) {
    KindLists& k = Kind(paragraph);
    if (k.first == 0) return;  // no style of this kind: no list
    for (Group& g : k.groups) GroupObject(g.uid).Attr(10460, Children(g.uid, g.children));
    if (model.major < 5) {
      FixtureData list;
      list.I32(k.first).I16(int16_t(k.topLevel.size()));
      for (int32_t uid : k.topLevel) list.I32(uid);
      list.I32(0);  // the 4 bytes real lists end with
      Workspace().Attr(paragraph ? 558 : 559, list);
      return;
    }
    k.root = NextUid();
    model.Add(k.root, kStyleClassId).Attr(10460, Children(k.root, k.topLevel));
    for (int32_t uid : k.topLevel) MemberOf(uid, k.root);
    for (const Group& g : k.groups) {
      for (int32_t child : g.children) MemberOf(child, g.uid);
    }
    const int32_t third = k.topLevel.empty() ? k.first : k.topLevel.front();
    Workspace().Attr(paragraph ? 10452 : 10453, FixtureData().I32(k.first).I32(k.root).I32(third));
  }

  static FixtureData Children(int32_t self, const std::vector<int32_t>& children) {
    FixtureData d;
    d.I32(self).I32(0).I32(int32_t(children.size()));
    for (int32_t c : children) d.I32(c);
    return d;
  }

  FixtureObject& GroupObject(int32_t uid) {
    for (FixtureObject& o : model.objects) {
      if (o.uid == uid) return o;
    }
    return model.Add(uid, kStyleClassId);
  }

  // Attribute 10468 of a member that exists: its group's uid at data offset 4.
  void MemberOf(int32_t uid, int32_t group) {
    for (FixtureObject& o : model.objects) {
      if (o.uid != uid) continue;
      for (const FixtureAttr& a : o.attrs) {
        if (a.id == 10468) return;
      }
      o.Attr(10468, FixtureData().I32(group).I32(group).I32(0));
      return;
    }
  }

  KindLists paragraph_;
  KindLists character_;
  std::vector<int32_t> families_;
  std::map<int32_t, StyleSpec> specs_;
};

}  // namespace vorn::test
