#pragma once
// The members of one chat group, as a grid of avatars and nicknames, opened from the group
// chat's right bar button. Every opening asks the server ("queryGroupMemberList") and keeps
// the answer in the chat store as this group's members of the signed-in account; when the
// request fails the grid shows what is kept for this group (never another group's or another
// account's members). A tap on a member opens the person card.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Message/FriendInfoModel.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"

class OfficialInfoViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<OfficialInfoViewController> create() {
        return std::make_shared<OfficialInfoViewController>();
    }
    std::string className() const override { return "OfficialInfoViewController"; }

    // The group: at least "gId" (a number, or its decimal text) and "gGroupName".
    void setDataDic(const nlohmann::json& group) { dataDic_ = group; }
    const nlohmann::json& dataDic() const { return dataDic_; }
    const std::vector<std::shared_ptr<FriendInfoModel>>& data() const { return data_; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }

    // The member cache of this group: the reply's rows replace what was kept (one save), the
    // kept rows by nickname, and forgetting them.
    bool insertData(const nlohmann::json& rows);
    std::vector<std::shared_ptr<FriendInfoModel>> searchDate();
    bool deleteData();

    int numberOfItemsInSection(ui::CollectionView&, int) override { return int(data_.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath ip) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void loadMembers();
    void createTableView();
    // The group id as the cache files it ("301"), nothing when "gId" is no whole number.
    std::optional<int64_t> groupId() const;
    std::string groupKey() const;

    nlohmann::json dataDic_ = nlohmann::json::object();
    std::vector<std::shared_ptr<FriendInfoModel>> data_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};
