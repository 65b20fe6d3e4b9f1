// SPDX-License-Identifier: MIT
// The whole bridge between the web backend's C++ (WebPeers.cpp,
// WebApplication.cpp; WebPeers.h declares these functions to them) and the
// page: the form's panel and its fields, their change events, the message
// box, the page's address. C++ calls the page only through the functions
// below; the page calls C++ only through tolvane_field_changed(field), with
// a number, tolvane_aside_here(job) for work aside, and tolvane_timer_fired()
// for the layer's one timer.
//
// Texts cross as UTF-16 code units, lone surrogates and all: a JavaScript
// string is that already. From the program to the page a text is two
// arguments, its address and its length ($fromProgram). From the page to the
// program it is the call's result: memory of the program's malloc holding
// its length, then its units ($toProgram); the program frees it. No call
// leaves anything behind for a later one.
mergeInto(LibraryManager.library, {
  $TolvaneForms: {forms: [], fields: [], boxes: []},

  $fromProgram: function (at, length) {
    const units = HEAPU16.subarray(at >> 1, (at >> 1) + length);
    let text = '';
    for (let i = 0; i < units.length; i += 8192) {
      text += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    }
    return text;
  },

  // 0 when there is no memory for it.
  $toProgram__deps: ['malloc'],
  $toProgram: function (text) {
    const at = _malloc(4 + 2 * text.length);
    if (!at) return 0;
    HEAPU32[at >> 2] = text.length;
    for (let i = 0, u = (at >> 1) + 2; i < text.length; i++) HEAPU16[u + i] = text.charCodeAt(i);
    return at;
  },

  // The one rule by which the layer gives a text a language: a text with a
  // CJK ideograph or a full-width form in it is Chinese, so that a screen
  // reader reads it aloud as such; any other text takes the page's language.
  $languageOfText: function (text) {
    return /[\u3400-\u9fff\uff01-\uff5e]/.test(text) ? 'zh-CN' : '';
  },

  // ---- The form ----

  tolvane_web_create_form__deps: ['$TolvaneForms', '$fromProgram'],
  tolvane_web_create_form: function (caption, captionLength, fontName, fontNameLength, width,
                                     height, fontPixels) {
    caption = fromProgram(caption, captionLength);
    document.title = caption;
    const form = document.createElement('main');
    form.className = 'form';
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    form.style.font = fontPixels + 'px "' + fromProgram(fontName, fontNameLength) + '", sans-serif';
    form.hidden = true;
    // The caption, as a window's title bar gives it.
    const heading = document.createElement('h1');
    heading.className = 'caption';
    heading.textContent = caption;
    form.append(heading);
    document.body.append(form);
    return TolvaneForms.forms.push(form) - 1;
  },

  tolvane_web_show_form__deps: ['$TolvaneForms'],
  tolvane_web_show_form: function (form) {
    form = TolvaneForms.forms[form];
    form.hidden = false;
    if (form.initialFocus) form.initialFocus.focus();
  },

  // The field that takes the focus when its form is shown.
  tolvane_web_set_initial_focus__deps: ['$TolvaneForms'],
  tolvane_web_set_initial_focus: function (field) {
    field = TolvaneForms.fields[field];
    field.autofocus = true;
    field.closest('.form').initialFocus = field;
  },

  // ---- The field ----

  tolvane_web_create_field__deps: ['$TolvaneForms', '$fromProgram', 'tolvane_field_changed'],
  tolvane_web_create_field: function (form, accessibleName, accessibleNameLength, left, top, width,
                                      height) {
    const field = document.createElement('input');
    field.type = 'text';
    field.setAttribute('aria-label', fromProgram(accessibleName, accessibleNameLength));
    // Nothing may change what the solver typed.
    field.autocomplete = 'off';
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('autocorrect', 'off');
    field.spellcheck = false;
    Object.assign(field.style, {left: left + 'px', top: top + 'px',
                                width: width + 'px', height: height + 'px'});
    // The program knows the field by its number here, nothing more.
    const id = TolvaneForms.fields.length;
    const changed = () => _tolvane_field_changed(id);
    // An input method's text counts once committed.
    field.addEventListener('input', (e) => { if (!e.isComposing) changed(); });
    field.addEventListener('compositionend', changed);
    // A pasted text keeps what comes before its first line break, as the
    // Windows edit control does; a text input would drop the breaks instead.
    field.addEventListener('paste', (e) => {
      const text = e.clipboardData.getData('text/plain');
      const lineEnd = text.search(/\r?\n/);
      if (lineEnd < 0) return;
      e.preventDefault();
      field.setRangeText(text.slice(0, lineEnd), field.selectionStart, field.selectionEnd, 'end');
      changed();
    });
    TolvaneForms.forms[form].append(field);
    TolvaneForms.fields.push(field);
    return id;
  },

  tolvane_web_field_text__deps: ['$TolvaneForms', '$toProgram'],
  tolvane_web_field_text: function (field) {
    return toProgram(TolvaneForms.fields[field].value);
  },

  tolvane_web_field_length__deps: ['$TolvaneForms'],
  tolvane_web_field_length: function (field) {
    return TolvaneForms.fields[field].value.length;
  },

  // As typing does, it raises the field's change event.
  tolvane_web_set_field_text__deps: ['$TolvaneForms', '$fromProgram'],
  tolvane_web_set_field_text: function (field, text, textLength) {
    field = TolvaneForms.fields[field];
    field.value = fromProgram(text, textLength);
    field.dispatchEvent(new Event('input'));
  },

  // ---- The message box ----

  // One box at a time, modal to the whole page; the next waits its turn.
  $showBox__deps: ['$TolvaneForms', '$languageOfText'],
  $showBox: function (text, title, error) {
    if (document.querySelector('dialog[open]')) {
      TolvaneForms.boxes.push([text, title, error]);
      return;
    }
    const returnTo = document.activeElement;
    const box = document.createElement('dialog');
    box.setAttribute('aria-labelledby', 'box-title');
    box.setAttribute('aria-describedby', 'box-text');
    box.innerHTML = '<h1 id="box-title"></h1><div class="body"><p id="box-text"></p></div>' +
                    '<div class="buttons"><button type="button">OK</button></div>';
    box.querySelector('h1').textContent = title;
    const message = box.querySelector('p');
    message.textContent = text;
    const language = languageOfText(text);
    if (language) message.lang = language;
    if (error) {
      const icon = document.createElement('span');
      icon.className = 'error-icon';
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', 'Error');
      box.querySelector('.body').prepend(icon);
    }
    box.querySelector('button').addEventListener('click', () => box.close());
    box.addEventListener('close', () => {
      box.remove();
      if (returnTo && returnTo.focus) returnTo.focus();
      const next = TolvaneForms.boxes.shift();
      if (next) showBox(next[0], next[1], next[2]);
    });
    document.body.append(box);
    box.showModal();
    box.querySelector('button').focus();
  },

  tolvane_web_show_box__deps: ['$showBox', '$fromProgram'],
  tolvane_web_show_box: function (text, textLength, title, titleLength, error) {
    showBox(fromProgram(text, textLength), fromProgram(title, titleLength), error);
  },

  // ---- The page's address ----

  // The page's path, from its address: the program's file is the page. A
  // page opened from memory (blob:, as the author's page's Try opens it, or
  // data:) has no file name of its own: it is named as the program is.
  tolvane_web_page_path__deps: ['$toProgram'],
  tolvane_web_page_path: function () {
    if (location.protocol === 'blob:' || location.protocol === 'data:') return toProgram('Tolvane.html');
    let path = location.pathname;
    try { path = decodeURIComponent(path); } catch (e) {}
    return toProgram(path);
  },

  // ---- Work aside ----

  // The page runs the program on its one thread: work aside waits until the
  // change that asked for it is on screen, then runs a step a turn, so that
  // keys typed meanwhile are drawn between the steps.
  tolvane_web_run_aside__deps: ['tolvane_aside_here'],
  tolvane_web_run_aside: function (job, first) {
    const step = () => setTimeout(() => _tolvane_aside_here(job), 0);
    if (first) requestAnimationFrame(step); else step();
  },

  // The layer's one timer.
  $TolvaneTimer: {id: 0},
  tolvane_web_start_timer__deps: ['tolvane_timer_fired', '$TolvaneTimer'],
  tolvane_web_start_timer: function (ms) {
    clearTimeout(TolvaneTimer.id);
    TolvaneTimer.id = setTimeout(() => _tolvane_timer_fired(), ms);
  },
  tolvane_web_stop_timer__deps: ['$TolvaneTimer'],
  tolvane_web_stop_timer: function () {
    clearTimeout(TolvaneTimer.id);
  },

  // The busy sign: the pointer, and the ring the page's style draws, which a
  // touch screen shows too.
  tolvane_web_show_busy: function (on) {
    document.documentElement.classList.toggle('busy', !!on);
  },

  tolvane_web_lower_case__deps: ['$toProgram', '$fromProgram'],
  tolvane_web_lower_case: function (text, textLength) {
    return toProgram(fromProgram(text, textLength).toLowerCase());
  },
});
