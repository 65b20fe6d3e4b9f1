// SPDX-License-Identifier: MIT
// The author's page: the answer goes from its field into this page's program
// (Maker.cpp) and nowhere else: no network, no storage, no address, no log.
// The program's results come back through the bridge
// (library_tolvane_maker.js) as MakerBridge.result; what the page gives it
// goes in through the bridge's makerPut functions.
// What the program says about an answer comes from the program, in the
// language chosen here; the page's own labels are in labels.js.
var TolvaneMaker = (function () {
  const labels = TolvaneMakerLabels;
  // Messaging apps' built-in browsers name themselves so; most cannot save a
  // download made in the page.
  const inAppBrowser = /MicroMessenger|QQ\/|Weibo|FBAN|FBAV|Instagram|Line\//;

  let language = (navigator.languages || [navigator.language]).some((l) => /^zh\b/i.test(l)) ? 'zh' : 'en';
  let rate = 0;  // MD5 per second on one core, once measured
  let room = {captionUnits: 0, messageUnits: 0};  // the words' defaults and room, from the program
  let urls = [];
  let shownFingerprint = '';  // the last one Make showed
  const $ = (id) => document.getElementById(id);

  // Calls the program and gives back what it said.
  function ask(call, ...args) {
    call(...args);
    return MakerBridge.result;
  }

  function fill(list, items) {
    list.replaceChildren(...items.map((item) => {
      const li = document.createElement('li');
      li.textContent = item;
      return li;
    }));
  }

  // The bars' log scale: a millisecond to a century of one GPU's time.
  const barFrom = Math.log10(1e-3), barTo = Math.log10(100 * 365.25 * 86400);
  function barWidth(seconds) {
    if (!(seconds > 0)) return 0;
    const share = (Math.log10(seconds) - barFrom) / (barTo - barFrom);
    return Math.round(100 * Math.min(1, Math.max(0.02, share)));
  }

  // A row a piece, then the whole and the verdict; every word from the program.
  function showStrength(strength, l) {
    $('strength-rows').hidden = !strength;
    $('rates').hidden = !strength;
    $('strength-rows').className = strength ? strength.grade : '';
    if (!strength) {
      $('total').textContent = l.measuring;
      $('verdict').textContent = '';
      $('seal-advice').hidden = true;
      return;
    }
    $('strength-rows').replaceChildren(...strength.pieces.map((piece) => {
      const row = document.createElement('li');
      const what = document.createElement('span');
      what.className = 'what';
      what.textContent = piece.what;
      const bar = document.createElement('span');
      bar.className = 'bar';
      bar.setAttribute('aria-hidden', 'true');  // the times below say it in words
      const fill = document.createElement('span');
      fill.style.width = barWidth(piece.gpuSeconds) + '%';
      bar.append(fill);
      const times = document.createElement('span');
      times.className = 'times';
      times.textContent = piece.times;
      row.append(what, bar, times);
      return row;
    }));
    $('total').textContent = strength.total;
    const icon = {weak: '\u2717 ', fair: '\u2022 ', strong: '\u2713 '}[strength.grade];
    $('verdict').textContent = icon + strength.verdict;
    $('verdict').className = 'verdict ' + strength.grade;
    $('seal-advice').textContent = strength.sealAdvice;
    $('seal-advice').hidden = !strength.sealAdvice;
    $('rates').textContent = strength.note;
  }

  function showLabels() {
    const l = labels[language];
    document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
    document.title = l.title;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = l[element.dataset.text];
    }
    $('language').textContent = l.language;
    $('language').lang = language === 'zh' ? 'en' : 'zh-CN';
    showWords();
    report();
  }

  // The author's words and what solvers will see of them, as typed.
  function showWords() {
    const l = labels[language];
    $('caption-count').textContent = l.words($('caption').value.length, room.captionUnits);
    $('message-count').textContent = l.words($('message').value.length, room.messageUnits);
    // Past its room a count turns red, as the text would not fit.
    $('caption-count').classList.toggle('over', $('caption').value.length > room.captionUnits);
    $('message-count').classList.toggle('over', $('message').value.length > room.messageUnits);
    $('preview-caption').textContent = $('caption').value;
    $('preview-message').textContent = $('message').value;
  }

  // Files made for other words or another answer are no longer offered.
  function forgetMade() {
    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    $('files-part').hidden = true;
    $('faults-part').hidden = true;
    $('single-files').replaceChildren();
    $('everything').removeAttribute('href');
    $('try').removeAttribute('href');
  }

  function report() {
    const answer = $('answer').value;
    const l = labels[language];
    $('count').textContent = l.count(answer.length);
    $('mask').textContent = '\u2022'.repeat(answer.length);
    if (!answer.length) {
      // Nothing made from the answer stays: not its digests, not the
      // program's last result, not the made files.
      $('report').hidden = true;
      $('any-text-part').hidden = true;
      fill($('digests'), []);
      // Nor the grades' rows, which name the words a search reads in it.
      showStrength(null, l);
      $('strength-rows').replaceChildren();
      $('total').textContent = '';
      $('sealed-verdict').textContent = '';
      fill($('sealed-strength'), []);
      MakerBridge.result = null;
      _maker_forget();
      return;
    }
    const sealed = sealedChosen();
    const copy = makerPutAnswer(answer);
    const result = ask(_maker_report, copy.address, answer.length, language === 'zh' ? 1 : 0, rate || 1,
                       sealed ? 1 : 0);
    makerFreeAnswer(copy);
    $('report').hidden = false;
    $('refusal').hidden = result.ok;
    $('refusal').textContent = result.refusal;
    $('warnings-part').hidden = !result.ok || !result.warnings.length;
    fill($('warnings'), result.warnings);
    // Each kind's own report alone: sealed, its grade and no digest of a
    // piece, which is what sealing keeps from a search; the usual kind, its
    // pieces' grade, with a sentence on what sealing would make of it.
    $('digests-part').hidden = !result.ok || sealed;
    fill($('digests'), sealed ? [] : result.digests.map((d, i) => 'TOLVANE_DIGEST' + (i + 1) + ' ' + d));
    if (!sealed) showStrength(rate ? result.strength : null, l);
    $('sealed-part').hidden = !result.ok || !sealed;
    const sealedLines = result.ok && sealed ? result.sealedStrength.trim().split('\n') : [];
    $('sealed-verdict').textContent = sealedLines.length ?
      {weak: '\u2717 ', fair: '\u2022 ', strong: '\u2713 '}[result.sealedGrade] + sealedLines[0] : '';
    $('sealed-verdict').className = 'verdict ' + (result.sealedGrade || '');
    fill($('sealed-strength'), sealedLines.slice(1));
    $('any-text-part').hidden = !result.anyText || sealed;
    $('any-text-sentence').textContent = result.anyTextSentence + l.confirm;
  }

  // A template as the page carries it: gzip, then base64. One that does not
  // unpack is empty, and the program refuses it by its SHA-256.
  async function template(id) {
    const element = $(id);
    let bytes = new Uint8Array(0);
    try {
      const packed = Uint8Array.fromBase64 ? Uint8Array.fromBase64(element.textContent.trim())
        : Uint8Array.from(atob(element.textContent.trim()), (c) => c.charCodeAt(0));
      const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      bytes = new Uint8Array(await new Response(unpacked).arrayBuffer());
    } catch (e) {
      // damaged: stays empty
    }
    return {bytes: bytes, sha256: element.dataset.sha256 || '', name: element.dataset.name || ''};
  }

  // The demo build's files the page carries, unpacked and given to the
  // program once; Make and Check wait for them.
  let templatesGiven = null;
  async function giveTemplates() {
    const [exe, page, notices, deb] = await Promise.all(
      ['template-exe', 'template-page', 'notices', 'template-package'].map(template));
    const pointers = [makerPut(exe.bytes, 1), makerPut(page.bytes, 1), makerPut(notices.bytes, 1),
                      makerPut(deb.bytes, 1), makerPutString(exe.sha256), makerPutString(page.sha256),
                      makerPutString(deb.sha256), makerPutString(deb.name)];
    _maker_templates(pointers[0], exe.bytes.length, pointers[1], page.bytes.length, pointers[2],
                     notices.bytes.length, pointers[3], deb.bytes.length, pointers[4], pointers[5],
                     pointers[6], pointers[7]);
    pointers.forEach(_free);
  }

  // Each Make counts itself on the button once its links are up.
  async function make() {
    await templatesGiven;
    forgetMade();
    // The work runs in one piece: the page first draws that it has begun.
    $('make').disabled = true;
    $('making').hidden = false;
    await new Promise((drawn) => requestAnimationFrame(() => setTimeout(drawn, 0)));
    try {
      makeNow();
    } finally {
      $('making').hidden = true;
      $('make').disabled = false;
    }
  }

  function makeNow() {
    const answer = $('answer').value, caption = $('caption').value, message = $('message').value;
    const copy = makerPutAnswer(answer);
    const pointers = [makerPut(caption, 2), makerPut(message, 2)];
    const result = ask(_maker_make, copy.address, answer.length, pointers[0], caption.length,
      pointers[1], message.length, language === 'zh' ? 1 : 0, $('any-text').checked ? 1 : 0,
      sealedChosen() ? 1 : 0);
    makerFreeAnswer(copy);
    const files = result.files.map((f) => ({
      name: f.name, blob: new Blob([HEAPU8.slice(f.address, f.address + f.size)],
                                   {type: f.name.endsWith('.html') ? 'text/html' : 'application/octet-stream'}),
    }));
    pointers.forEach(_free);
    const l = labels[language];
    $('faults-part').hidden = result.ok;
    fill($('faults'), result.faults);
    $('files-part').hidden = !result.ok;
    const link = (a, file, text) => {
      a.href = URL.createObjectURL(file.blob);
      urls.push(a.href);
      a.download = file.name;
      a.textContent = text;
      a.dataset.file = file.name;
      return a;
    };
    // The zip is everything to hand out; the single files come under it.
    const zip = files.find((f) => f.name.endsWith('.zip'));
    if (zip) link($('everything'), zip, l.everything);
    $('single-files').replaceChildren(...files.filter((f) => f !== zip).map((file) => {
      const li = document.createElement('li');
      li.append(link(document.createElement('a'), file, file.name),
                ' (' + file.blob.size.toLocaleString('en') + ' ' + l.bytes + ')');
      return li;
    }));
    // The fingerprint an author published goes with the files made then: a
    // new one is said to be new.
    $('fingerprint-changed').hidden = !shownFingerprint || shownFingerprint === result.fingerprint;
    if (result.fingerprint) shownFingerprint = result.fingerprint;
    $('fingerprint').textContent = result.fingerprint;
    const made = files.find((f) => f.name === 'Tolvane.html');
    if (made) {
      $('try').href = URL.createObjectURL(made.blob);
      urls.push($('try').href);
    }
    $('notes-part').hidden = !result.notes.length;
    fill($('notes'), result.notes);
    (result.ok ? $('files') : $('faults')).scrollIntoView({block: 'nearest'});
    $('make').dataset.made = String(Number($('make').dataset.made || 0) + 1);
  }

  // Are the files Tolvane? Each is handed to the program, which opens a zip
  // the page made, holds SHA256SUMS to the files with it, and gives one
  // verdict for them all; each check counts itself on the list.
  const largest = 16 * 1024 * 1024;
  const icons = {genuine: '\u2713', changed: '\u26A0', not: '\u2717', other: '\u2139', unchecked: '\u2139',
                 extra: '\u2022', partly: '!'};
  async function checkFiles(list) {
    await templatesGiven;
    for (const file of list) {
      let bytes = new Uint8Array(0), unread = 0;
      if (file.size > largest) {
        unread = 1;
      } else {
        try {
          bytes = new Uint8Array(await file.arrayBuffer());
        } catch (e) {
          unread = 2;
        }
      }
      const pointers = [makerPutString(file.name), makerPut(bytes, 1)];
      _maker_hand(pointers[0], pointers[1], unread === 1 ? file.size : bytes.length, unread);
      pointers.forEach(_free);
    }
    showCheck(ask(_maker_check, language === 'zh' ? 1 : 0));
  }

  function showCheck(result) {
    const l = labels[language];
    const headline = $('headline');
    headline.hidden = false;
    headline.className = headline.dataset.verdict = result.verdict;
    headline.querySelector('strong').textContent = result.headline;
    headline.querySelector('strong').dataset.icon = icons[result.verdict];
    headline.querySelector('p').textContent = result.sentence;
    $('checked').replaceChildren(...result.files.map((row) => {
      const li = document.createElement('li');
      li.dataset.verdict = row.verdict;
      const word = document.createElement('strong');
      word.className = row.verdict;
      word.dataset.icon = icons[row.verdict];
      word.textContent = row.word;
      const lines = [row.name, row.what];
      if (row.digests.length) lines.push(l.digestsAre + row.digests.join(' '));
      if (row.demo) lines.push(l.demo);
      if (row.caption) lines.push(l.captionIs + row.caption, l.messageIs + row.message);
      if (row.note) lines.push(row.note);
      li.append(word, ...lines.map((line) => {
        const p = document.createElement('div');
        p.textContent = line;
        return p;
      }));
      if (row.details) {
        const details = document.createElement('details');
        const summary = document.createElement('summary');
        summary.textContent = l.details;
        details.append(summary, row.details);
        li.append(details);
      }
      return li;
    }));
    $('checked').dataset.count = String(Number($('checked').dataset.count || 0) + 1);
  }

  // The kind the author chose: the one place the page reads it.
  function sealedChosen() { return $('kind-sealed').checked; }

  function start() {
    $('in-app').hidden = !inAppBrowser.test(navigator.userAgent);
    // Another answer, other words or the other kind make another puzzle: a
    // sealed one gets a new salt then, and keeps it while they stay.
    $('answer').addEventListener('input', () => { forgetMade(); _maker_new_puzzle(); report(); });
    for (const id of ['caption', 'message']) {
      $(id).addEventListener('input', () => { forgetMade(); _maker_new_puzzle(); showWords(); });
    }
    for (const id of ['kind-pieces', 'kind-sealed']) {
      $(id).addEventListener('change', () => { forgetMade(); _maker_new_puzzle(); report(); });
    }
    templatesGiven = giveTemplates();
    room = ask(_maker_default_words);
    $('caption').value = room.caption;
    $('message').value = room.message;
    // Masked by style, not as a password field: browsers offer to save what is
    // typed into one, and sync it. Where the style is missing, dots stand over
    // a field whose own text is transparent.
    if (!CSS.supports('-webkit-text-security', 'disc')) document.documentElement.classList.add('no-text-security');
    $('show').addEventListener('change', () => { $('answer').classList.toggle('masked', !$('show').checked); });
    for (const event of ['copy', 'cut', 'dragstart']) {
      $('answer').addEventListener(event, (e) => { if ($('answer').classList.contains('masked')) e.preventDefault(); });
    }
    $('language').addEventListener('click', () => { language = language === 'zh' ? 'en' : 'zh'; showLabels(); });
    $('make').addEventListener('click', make);
    $('check-files').addEventListener('change', () => checkFiles([...$('check-files').files]));
    $('drop').addEventListener('dragover', (e) => { e.preventDefault(); $('drop').classList.add('over'); });
    $('drop').addEventListener('dragleave', () => $('drop').classList.remove('over'));
    $('drop').addEventListener('drop', (e) => {
      e.preventDefault();
      $('drop').classList.remove('over');
      checkFiles([...e.dataTransfer.files]);
    });
    showLabels();
    $('answer').focus();
    // A fifth of a second of MD5, after the page is drawn.
    setTimeout(() => { rate = _maker_measure_rate(); report(); }, 50);
  }
  return {start: start};
})();

Module['onRuntimeInitialized'] = TolvaneMaker.start;
