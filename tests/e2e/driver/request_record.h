// The X requests another program sends, as the X server's RECORD extension sees them: a count
// that does not depend on how fast anything runs.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <map>
#include <string>

namespace e2e {

class RequestRecord {
 public:
  // Records the requests of the program that owns the window, from now on.
  RequestRecord(const std::string& display_name, Window owned_window);
  ~RequestRecord();
  RequestRecord(const RequestRecord&) = delete;
  RequestRecord& operator=(const RequestRecord&) = delete;

  // Ends the recording once every request sent so far has been counted; false if the server
  // did not finish it in time.
  bool Stop();
  // How many requests of each major opcode (X_GetProperty, X_PutImage, an extension's) came.
  const std::map<int, int>& Counts() const { return counts_; }
  int Count(int opcode) const;
  int Total() const;

 private:
  static void OnData(XPointer self, XRecordInterceptData* data);

  Display* control_;
  Display* data_;
  XRecordContext context_ = 0;
  bool ended_ = false;
  std::map<int, int> counts_;
};

}  // namespace e2e
