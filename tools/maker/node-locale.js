// SPDX-License-Identifier: MIT
// The tools run under Node for the tests: Emscripten gives a program an
// environment of its own, so the locale the check speaks is taken from
// Node's, as the native tools take it.
Module['preRun'] = [() => {
  for (const name of ['LC_ALL', 'LC_MESSAGES', 'LANG']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
}];
