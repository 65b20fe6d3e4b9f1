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

  // The page copies bytes, texts and the answer into the program with
  // these, and gives the memory back with free.
  // makerPut: bytes (1) or a string's UTF-16 units (2), at a new address.
  $makerPut__deps: ['malloc'],
  $makerPut: function (units, bytes) {
    const address = _malloc(Math.max(1, units.length * bytes));
    const view = bytes === 2 ? new Uint16Array(HEAPU8.buffer, address, units.length)
                             : HEAPU8.subarray(address, address + units.length);
    if (units instanceof Uint8Array && bytes === 1) {
      view.set(units);
    } else {
      for (let i = 0; i < units.length; ++i) view[i] = typeof units === 'string' ? units.charCodeAt(i) : units[i];
    }
    return address;
  },
  // A string as UTF-8, with its NUL.
  $makerPutString__deps: ['$makerPut'],
  $makerPutString: function (s) {
    return makerPut(new TextEncoder().encode(s + '\0'), 1);
  },
  // The answer's copy is zeroed before its memory goes back: the program's
  // memory is kept for the page's life, and nothing of the answer may stay
  // in it.
  $makerPutAnswer__deps: ['$makerPut'],
  $makerPutAnswer: function (answer) {
    return {address: makerPut(answer, 2), size: answer.length * 2};
  },
  $makerFreeAnswer__deps: ['free'],
  $makerFreeAnswer: function (copy) {
    HEAPU8.fill(0, copy.address, copy.address + copy.size);
    _free(copy.address);
  },

  tolvane_maker_begin__deps: ['$MakerBridge', 'malloc', 'free', '$makerPut', '$makerPutString', '$makerPutAnswer',
                              '$makerFreeAnswer'],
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
