#pragma once
// A table that the content tool can refill from its spreadsheet tab or open in the browser.
class ISheetFunc {
public:
    virtual ~ISheetFunc() = default;
    virtual void Sync() = 0;
    virtual void OpenSheet() = 0;
};
