// The stand-in host's application state: menus, palettes, the busy flag, host commands, the
// plug-in's resource registration and the modes the plug-in sets around a conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostapi/Records.h"

namespace hostsim {

struct MenuItem {
  int16_t id = 0;
  std::u16string text;
  bool enabled = true;
  int32_t submenu = 0;
};

struct Menu {
  int32_t id = 0;
  std::u16string name;  // empty for a submenu
  bool inMenuBar = false;
  std::vector<MenuItem> items;
};

// A dialog the host runs for the plug-in through a private callback, as the person (or the
// dialog driver) sees it.
struct PluginDialogView {
  int32_t callbackCode = 0;
  int32_t templateId = 0;
  std::u16string title;
  std::map<int32_t, int32_t> values;  // item -> value, for the items the plug-in added
  int32_t okItem = 0;
  int32_t cancelItem = 0;
  hostapi::HostPoint position{120, 160};
  int32_t answer = 0;                 // 2 when confirmed
  std::vector<int32_t> hits;          // items hit, in order
};

// What the person does next in a plug-in dialog.
struct DialogAction {
  enum Kind { kHitItem, kMove, kConfirm, kCancel };
  Kind kind = kConfirm;
  int32_t item = 0;
  hostapi::HostPoint to{};
  static DialogAction Hit(int32_t item) { return {kHitItem, item, {}}; }
  static DialogAction MoveTo(int32_t v, int32_t h) { return {kMove, 0, {v, h}}; }
  static DialogAction Confirm() { return {kConfirm, 0, {}}; }
  static DialogAction Cancel() { return {kCancel, 0, {}}; }
};

// Chooses the next action from what the dialog shows; called until it confirms or cancels.
using DialogDriver = std::function<DialogAction(const PluginDialogView&)>;

// A dialog that takes more actions than this is cancelled.
constexpr int kMaxDialogActions = 200;

class ApplicationState {
 public:
  ApplicationState();

  // Menus.
  Menu& NewMenu(std::u16string name);
  Menu* MenuById(int32_t id);
  Menu* MenuByName(const std::u16string& name);
  MenuItem* ItemOf(int32_t menu, int16_t item);
  int16_t NewItemId() { return nextItemId_++; }
  const std::vector<Menu>& menus() const { return menus_; }
  // The menu the host names in its menu callbacks (its own utilities menu).
  int32_t hostMenu() const { return hostMenu_; }
  // Finds an item by its text anywhere in the menus: (menu, item) or (0, 0).
  std::pair<int32_t, int16_t> FindItem(const std::u16string& text) const;

  // Palettes the host shows; the plug-in hides them during a batch.
  hostapi::HostWindowRecord* palette(int i) { return palettes_[i].get(); }
  bool paletteVisible(int i) const { return paletteVisible_[i]; }
  void SetPaletteVisible(int i, bool v) { paletteVisible_[i] = v; }
  int PaletteIndex(const hostapi::HostWindowRecord* w) const;

  bool busy = false;
  std::vector<int32_t> commands;  // host commands run, in order
  int32_t resourceRegistration = 0;
  int32_t conversionMode = 0;
  int32_t hostMode = 0;  // XTSetHostMode
  // Host events waiting to be handled (tests queue them), undoable changes open, and how often
  // the missing-font list was shown.
  int32_t waitingEvents = 0;
  int32_t eventsHandled = 0;
  int32_t openChanges = 0;
  int32_t missingFontListsShown = 0;
  bool pictureViewCleared = false;

  // Plug-in dialogs: the driver that plays the person (default: confirm at once), the dialog
  // being run and every dialog run so far.
  DialogDriver dialogDriver;
  PluginDialogView* runningDialog = nullptr;
  std::vector<PluginDialogView> dialogsRun;

  nlohmann::json Json() const;

 private:
  std::vector<Menu> menus_;
  int32_t nextMenuId_ = 100;
  int16_t nextItemId_ = 1000;
  int32_t hostMenu_ = 0;
  std::unique_ptr<hostapi::HostWindowRecord> palettes_[2];
  bool paletteVisible_[2] = {true, true};
};

// The host commands that show the palettes again after a batch.
constexpr int32_t kCommandShowFirstPalette = 3110;
constexpr int32_t kCommandShowSecondPalette9 = 3114;
constexpr int32_t kCommandShowSecondPalette8 = 3113;

}  // namespace hostsim
