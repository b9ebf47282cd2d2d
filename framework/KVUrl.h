// KVUrl: a file location of the KV class family. The path is kept in one portable form with
// '/' as the only separator, together with its leaf name; the Windows form ('\') is made on
// demand. The path's bytes are UTF-8 (framework/KVPathText.h), like every 8-bit path the
// plug-in hands to the file calls.
//
// Path form: the text given is copied; when a ':' occurs at position 2 or later, every ':'
// becomes '/' (an old colon-separated path such as Disk:folder:file); then every '\' becomes
// '/'. A drive's colon at position 1 stays: C:\work\a.indd becomes C:/work/a.indd.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/KVString.h"

namespace vorn {

class KVArray;
class KVInputStream;
class KVOutputStream;

class KVUrl : public KVObject {
 public:
  explicit KVUrl(const char* path);
  // The folder part of another location (through its last '/') followed by name. A location
  // without any '/' has no folder part: the result is name alone.
  KVUrl(const KVUrl* folder, const char* name);
  // A folder path, '/' when it does not end with one, then name (an empty folder adds
  // nothing).
  KVUrl(const char* folder, const char* name);
  // A path given as UTF-16 units of a file name (at most 1023 units are taken).
  KVUrl(const char16_t* units, int32_t n);

  // The strings themselves (owned by the location; callers may change them in place, and
  // retain them to keep them).
  KVString* Path() const { return path_; }
  KVString* Name() const { return name_; }
  const char* NameText() const { return name_->Data(); }

  // A new copy of the path: with folder, cut after its last '/' (nothing cut when there is
  // none); with convert, every '/' turned into '\'. The caller releases it.
  KVString* NativePath(bool convert, bool folder) const;
  // Whether the file can be opened for reading with read sharing.
  bool Exists() const;
  // A new output stream on this location (the file created or emptied); check its
  // LastResult(). None only when memory is exhausted.
  KVOutputStream* OpenOutput() const;
  // A new input stream on this location, or none when the file cannot be opened.
  KVInputStream* OpenInput();
  // The whole file in a new string, or none when it cannot be read.
  KVString* ReadAll();
  // Deletes the file: 0, or -1 when it could not be deleted.
  int32_t DeleteFile() const;
  // The folder that holds this location (its Windows path cut at the last '\', a '\'
  // appended), as a new location; an empty location when the path has no separator.
  KVUrl* Parent() const;
  // Appends text to the path ('\' become '/') and derives the name again.
  void AppendText(const char* text);
  // A new copy of the name without the part from its last '.' (a leading '.' stays).
  KVString* NameWithoutExtension() const;
  // Creates every folder of the path that does not exist yet (the text after the last '/' is
  // the file name and is not created; a leading drive or '/' is the root). Answers 0 when
  // all of them exist afterwards, -1 when one could not be made.
  int32_t MakeFolders() const;
  // The folder's entries as a new array; the caller releases it. Folder listing is not offered on
  // this platform: the array is always empty.
  KVArray* ListFolder() const;

  // Sets the path (converted to the path form) and derives the name.
  void SetPath(const char* text);
  // name = the characters after the last '/' of the path, or the whole path without one.
  void UpdateName();

 protected:
  ~KVUrl() override;

 private:
  KVString* path_ = nullptr;
  KVString* name_ = nullptr;
};

}  // namespace vorn
