// SPDX-License-Identifier: MIT
// The whole bridge between the author's page's program (Maker.cpp) and the
// page (maker.js). The page calls the program's maker_* functions; the
// program hands back what it found through the functions below, one value at
// a time, and they gather it into one object, MakerBridge.result, which the
// page reads once the call returns. Texts come as UTF-8 (the program's
// strings); files as an address and a size in the program's memory, valid
// until the next call.
mergeInto(LibraryManager.library, {
  // result: the last call's; open: the objects being filled, innermost last.
  $MakerBridge: {result: null, open: []},

  $makerString: function (address) {
    let end = address;
    while (HEAPU8[end]) ++end;
    return new TextDecoder().decode(HEAPU8.subarray(address, end));
  },

  // The page copies texts and files into the program with these.
  tolvane_maker_begin__deps: ['$MakerBridge', 'malloc', 'free'],
  tolvane_maker_begin: function () {
    MakerBridge.result = {};
    MakerBridge.open = [MakerBridge.result];
  },

  // A value of the object being filled.
  tolvane_maker_text__deps: ['$MakerBridge', '$makerString'],
  tolvane_maker_text: function (key, text) {
    MakerBridge.open[MakerBridge.open.length - 1][makerString(key)] = makerString(text);
  },
  tolvane_maker_flag__deps: ['$MakerBridge', '$makerString'],
  tolvane_maker_flag: function (key, value) {
    MakerBridge.open[MakerBridge.open.length - 1][makerString(key)] = value !== 0;
  },
  tolvane_maker_number__deps: ['$MakerBridge', '$makerString'],
  tolvane_maker_number: function (key, value) {
    MakerBridge.open[MakerBridge.open.length - 1][makerString(key)] = value;
  },

  // An empty list, then its texts; or an object, in a list or as a value,
  // filled until it is closed.
  tolvane_maker_list__deps: ['$MakerBridge', '$makerString'],
  tolvane_maker_list: function (key) {
    MakerBridge.open[MakerBridge.open.length - 1][makerString(key)] = [];
  },
  tolvane_maker_item__deps: ['$MakerBridge', '$makerString'],
  tolvane_maker_item: function (key, text) {
    MakerBridge.open[MakerBridge.open.length - 1][makerString(key)].push(makerString(text));
  },
  tolvane_maker_open__deps: ['$MakerBridge', '$makerString'],
  tolvane_maker_open: function (key) {
    const into = MakerBridge.open[MakerBridge.open.length - 1], name = makerString(key), object = {};
    if (Array.isArray(into[name])) into[name].push(object); else into[name] = object;
    MakerBridge.open.push(object);
  },
  tolvane_maker_close__deps: ['$MakerBridge'],
  tolvane_maker_close: function () {
    MakerBridge.open.pop();
  },
});
