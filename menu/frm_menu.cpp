#include "menu/frm_menu.h"

namespace tavrik {
namespace {

MenuEntry Entry(int id, const MenuItem& item) {
  return {id, item.Caption, item.Checked, {}, item.Enabled};
}

template <std::size_t N>
void AppendItems(std::vector<MenuEntry>& to, int first_id, const std::array<MenuItem, N>& items) {
  for (std::size_t i = 0; i < N; ++i) to.push_back(Entry(first_id + static_cast<int>(i), items[i]));
}

}  // namespace

std::vector<MenuEntry> frmMenu::mpop() const {
  MenuEntry colours{kNone, mC.Caption, mC.Checked, {}};
  for (int i = 0; i < static_cast<int>(mColor.size()); ++i) {
    colours.children.push_back({kColor0 + i, mColor[i].Caption, mColor[i].Checked, {}});
  }
  return {colours,
          {kNone, sep009.Caption, false, {}},
          {kAct, mAct.Caption, mAct.Checked, {}},
          {kNone, sep003.Caption, false, {}},
          {kVer, mver.Caption, mver.Checked, {}},
          {kNone, sep001.Caption, false, {}},
          {kEnd, mend.Caption, mend.Checked, {}}};
}

std::vector<MenuEntry> frmMenu::mpopWithOptions() const {
  MenuEntry options = Entry(kNone, mOpt);
  AppendItems(options.children, kLayer0, mLayer);
  options.children.push_back(Entry(kNone, sep101));
  options.children.push_back(Entry(kThrough, mThrough));
  options.children.push_back(Entry(kLock, mLock));
  options.children.push_back(Entry(kNone, sep102));
  AppendItems(options.children, kOpacity0, mOpacity);

  std::vector<MenuEntry> tree = mpop();
  constexpr std::size_t kAfterFollowItem = 3;
  tree.insert(tree.begin() + kAfterFollowItem, std::move(options));
  return tree;
}

}  // namespace tavrik
