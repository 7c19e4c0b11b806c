// The web host's side of the page (page_bridge.h), linked into the program's glue. Each
// call hands over to Module.page, the object the page (site/page.js) gives the module.
mergeInto(LibraryManager.library, {
  page_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(milliseconds, wakeUp);
    });
  },

  // PageEvent: the kind and four numbers as 32-bit words, then the text, zero-ended.
  page_next_event: function (event) {
    var next = Module.page.nextEvent();
    if (!next) return 0;
    HEAP32[event >> 2] = next.kind;
    HEAP32[(event >> 2) + 1] = next.a | 0;
    HEAP32[(event >> 2) + 2] = next.b | 0;
    HEAP32[(event >> 2) + 3] = next.c | 0;
    HEAP32[(event >> 2) + 4] = next.d | 0;
    stringToUTF8(next.text || '', event + 20, 256);
    return 1;
  },

  page_draw: function (picture, x, y, width, height) {
    Module.page.draw(HEAPU8, picture, x, y, width, height);
  },

  page_video_mode: function (mode) {
    Module.page.videoMode(mode);
  },

  page_beep: function () {
    Module.page.beep();
  },

  page_entry_changed: function (name) {
    Module.page.entryChanged(UTF8ToString(name));
  },

  page_upload_answer: function (upload, answer, name) {
    Module.page.uploadAnswer(upload, answer, UTF8ToString(name));
  },

  page_program_ended: function (status) {
    Module.page.programEnded(status);
  },
});
