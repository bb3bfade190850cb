#include "driver/request_record.h"

#include <stdexcept>

#include "driver/wait.h"

namespace e2e {

RequestRecord::RequestRecord(const std::string& display_name, Window owned_window)
    : control_(XOpenDisplay(display_name.c_str())), data_(XOpenDisplay(display_name.c_str())) {
  int major = 0, minor = 0;
  if (control_ == nullptr || data_ == nullptr || !XRecordQueryVersion(control_, &major, &minor)) {
    throw std::runtime_error("no RECORD extension on " + display_name);
  }
  XRecordRange* range = XRecordAllocRange();
  range->core_requests.first = 1;
  range->core_requests.last = 127;
  range->ext_requests.ext_major = {128,
                                   255};  // extensions' requests, such as a shared-memory picture
  range->ext_requests.ext_minor = {0, 65535};
  XRecordClientSpec client = owned_window;  // any resource names the program that made it
  context_ = XRecordCreateContext(control_, 0, &client, 1, &range, 1);
  XFree(range);
  XSync(control_, False);
  if (context_ == 0 || !XRecordEnableContextAsync(data_, context_, OnData, XPointer(this))) {
    throw std::runtime_error("RECORD would not record the program");
  }
}

RequestRecord::~RequestRecord() {
  if (!ended_) Stop();
  if (context_ != 0) XRecordFreeContext(control_, context_);
  XCloseDisplay(data_);
  XCloseDisplay(control_);
}

bool RequestRecord::Stop() {
  XRecordDisableContext(control_, context_);
  XSync(control_, False);
  return WaitUntil([&] {
    XRecordProcessReplies(data_);
    return ended_;
  });
}

int RequestRecord::Total() const {
  int total = 0;
  for (const auto& [opcode, count] : counts_) total += count;
  return total;
}

int RequestRecord::Count(int opcode) const {
  const auto found = counts_.find(opcode);
  return found == counts_.end() ? 0 : found->second;
}

void RequestRecord::OnData(XPointer self, XRecordInterceptData* data) {
  auto& record = *reinterpret_cast<RequestRecord*>(self);
  if (data->category == XRecordFromClient && data->data_len > 0) {
    ++record.counts_[data->data[0]];
  } else if (data->category == XRecordEndOfData) {
    record.ended_ = true;
  }
  XRecordFreeData(data);
}

}  // namespace e2e
