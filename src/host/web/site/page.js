// The page around vgasprite. It holds no editor logic: it shows the picture the program
// draws, queues the keys and the pointer until the program takes them, sounds the beeps,
// and keeps the files of the program's current directory in the browser (IndexedDB).
'use strict';

(function () {
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const display = document.getElementById('display');
  const fileTable = document.querySelector('#files tbody');
  const fileMessage = document.getElementById('file-message');
  const endedLine = document.getElementById('ended');
  const captureButton = document.getElementById('capture');
  const aspectBox = document.getElementById('aspect');
  const uploadInput = document.getElementById('upload');

  const directory = '/dos';
  const programFolder = '/program';
  const uploadFolder = '/incoming';

  // The kinds of page_bridge.h.
  const kind = {
    keyDown: 1, keyUp: 2, pointerAt: 3, pointerBy: 4, button: 5, pointerLeft: 6,
    focusLost: 7, captured: 8, hidden: 9, upload: 10, remove: 11,
  };
  const uploadAnswer = { stored: 0, nameRefused: 1, notWritten: 2 };

  let module = null;
  let failed = false;

  // --- One line for everything that goes wrong -----------------------------------------

  function fail(text) {
    failed = true;
    statusLine.textContent = text;
    statusLine.className = 'failure';
  }

  window.addEventListener('error', (event) => {
    event.preventDefault();
    fail('vgasprite stopped: ' + (event.message || 'an error in the page'));
  });
  window.addEventListener('unhandledrejection', (event) => {
    event.preventDefault();
    fail('vgasprite stopped: ' + String(event.reason && event.reason.message || event.reason));
  });

  // What the program writes on its terminal (the recovery copy found at start, a copy
  // that cannot be written) stands in the status line.
  function terminal(line) {
    if (failed || !line) return;
    statusLine.textContent = line;
    statusLine.className = '';
  }

  // --- The files, kept in IndexedDB ----------------------------------------------------

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  function openStorage() {
    return new Promise((resolve, reject) => {
      if (!window.indexedDB) {
        reject(new Error('this browser keeps no files for pages'));
        return;
      }
      let opening;
      try {
        opening = indexedDB.open('vgasprite', 1);
      } catch (error) {
        reject(error);
        return;
      }
      opening.onupgradeneeded = () => opening.result.createObjectStore('files', { keyPath: 'name' });
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error || new Error('refused'));
      opening.onblocked = () => reject(new Error('another tab holds it'));
    });
  }

  let storage = null;
  // Writes go one after another, in the order the program made them. Those not yet
  // complete are also kept here, so that a page being left can journal them (below).
  let storageQueue = Promise.resolve();
  const unfinished = new Map();
  let nextChange = 1;

  function storeEntry(name, entry) {
    const change = nextChange++;
    unfinished.set(name, { change: change, entry: entry });
    storageQueue = storageQueue.then(() => new Promise((resolve) => {
      const transaction = storage.transaction('files', 'readwrite');
      const files = transaction.objectStore('files');
      if (entry) files.put(entry); else files.delete(name);
      const finished = () => {
        const waiting = unfinished.get(name);
        if (waiting && waiting.change === change) unfinished.delete(name);
        resolve();
      };
      transaction.oncomplete = finished;
      transaction.onerror = transaction.onabort = () => {
        showFileMessage('The browser did not keep a change of ' + name + ': ' +
                        (transaction.error && transaction.error.message), true);
        finished();
      };
    }));
  }

  // A page that is left does not wait for IndexedDB: what is still on its way goes into
  // a journal in localStorage, which is written at once, and the next start files it.
  const journalKey = 'vgasprite-journal';

  function writeJournal() {
    if (unfinished.size === 0) return;
    const entries = [];
    for (const [name, waiting] of unfinished) {
      const entry = waiting.entry;
      entries.push(entry ? { name: name, time: entry.time, data: toBase64(entry.data) } : { name: name });
    }
    try {
      localStorage.setItem(journalKey, JSON.stringify(entries));
    } catch (error) {
      // Without room there, the copy of the last 30 seconds is all there is.
    }
  }

  async function fileJournal() {
    let entries = [];
    try {
      entries = JSON.parse(localStorage.getItem(journalKey) || '[]');
    } catch (error) {
      entries = [];
    }
    for (const entry of entries) {
      storeEntry(entry.name, entry.data === undefined ? null :
                 { name: entry.name, time: entry.time, data: fromBase64(entry.data) });
    }
    await storageQueue;
    localStorage.removeItem(journalKey);
  }

  function toBase64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return btoa(binary);
  }

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function storedFiles() {
    const transaction = storage.transaction('files', 'readonly');
    return request(transaction.objectStore('files').getAll());
  }

  // The platform reports every entry of the directory written and closed, renamed or
  // deleted; the stored copy follows it.
  function entryChanged(name) {
    const path = directory + '/' + name;
    const found = module.FS.analyzePath(path);
    if (found.exists && module.FS.isFile(found.object.mode)) {
      const data = module.FS.readFile(path);
      const time = module.FS.stat(path).mtime.getTime();
      storeEntry(name, { name: name, data: data, time: time });
    } else {
      storeEntry(name, null);
    }
    showFiles();
  }

  // --- The files panel -----------------------------------------------------------------

  let downloadAddresses = [];

  function showFileMessage(text, failure) {
    fileMessage.textContent = text;
    fileMessage.className = failure ? 'failure' : '';
  }

  function listedFiles() {
    return module.FS.readdir(directory)
      .filter((name) => name !== '.' && name !== '..')
      .map((name) => ({ name: name, stat: module.FS.stat(directory + '/' + name) }))
      .filter((entry) => module.FS.isFile(entry.stat.mode))
      .sort((a, b) => a.name.toUpperCase() < b.name.toUpperCase() ? -1 : 1);
  }

  function cell(row, text, className) {
    const item = row.insertCell();
    item.textContent = text;
    if (className) item.className = className;
    return item;
  }

  function showFiles() {
    downloadAddresses.forEach((address) => URL.revokeObjectURL(address));
    downloadAddresses = [];
    fileTable.textContent = '';
    for (const entry of listedFiles()) {
      const row = fileTable.insertRow();
      const nameCell = cell(row, '');
      const link = document.createElement('a');
      const bytes = module.FS.readFile(directory + '/' + entry.name);
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = entry.name;
      link.textContent = entry.name;
      link.title = 'Download ' + entry.name;
      downloadAddresses.push(link.href);
      nameCell.appendChild(link);
      cell(row, String(entry.stat.size), 'size');
      cell(row, entry.stat.mtime.toLocaleString());
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'delete';
      remove.title = 'Delete ' + entry.name;
      remove.addEventListener('click', () => push({ kind: kind.remove, text: entry.name }));
      cell(row, '').appendChild(remove);
    }
  }

  // Uploads go through the program's DOS, which refuses the names it cannot hold.
  let nextUpload = 1;
  const uploadNames = new Map();

  async function upload(fileList) {
    for (const file of Array.from(fileList)) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const number = nextUpload++;
      module.FS.writeFile(uploadFolder + '/' + number, bytes);
      uploadNames.set(number, file.name);
      push({ kind: kind.upload, a: number, text: file.name });
    }
  }

  function answerUpload(number, answer) {
    const name = uploadNames.get(number) || '';
    uploadNames.delete(number);
    if (answer === uploadAnswer.stored) {
      showFileMessage(name + ' added.', false);
    } else if (answer === uploadAnswer.nameRefused) {
      showFileMessage('"' + name + '" is not added: DOS cannot hold that name (at most eight ' +
                      'characters, a dot and at most three more; no space, no second dot, ' +
                      'no letters beyond ASCII and none of / \\ : * ? " < > | + , ; = [ ]).', true);
    } else {
      showFileMessage(name + ' could not be written.', true);
    }
  }

  uploadInput.addEventListener('change', () => {
    upload(uploadInput.files).then(() => { uploadInput.value = ''; });
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files.length) upload(event.dataTransfer.files);
  });

  // --- The queue of input and the program's sleep --------------------------------------

  const queue = [];
  let wakeUp = null;
  let wakeTimer = 0;

  function wake() {
    if (!wakeUp) return;
    const resume = wakeUp;
    wakeUp = null;
    clearTimeout(wakeTimer);
    resume();
  }

  // The program runs on at once when it sleeps: input is seen without delay. While it
  // is not running (after EXIT) only the files' changes wait for it.
  let running = true;

  function push(event) {
    if (!running && event.kind !== kind.upload && event.kind !== kind.remove) return;
    queue.push(event);
    wake();
  }

  function sleep(milliseconds, resume) {
    wakeUp = resume;
    if (queue.length) {
      Promise.resolve().then(wake);
    } else if (milliseconds >= 0) {
      wakeTimer = setTimeout(wake, milliseconds);
    }
  }

  // --- The picture ---------------------------------------------------------------------

  let pictureShown = false;

  function draw(heap, picture, x, y, width, height) {
    const words = new Uint32Array(heap.buffer, picture, 320 * 200);
    const image = context.createImageData(width, height);
    const out = image.data;
    let at = 0;
    for (let row = y; row < y + height; ++row) {
      for (let column = x; column < x + width; ++column) {
        const colour = words[row * 320 + column];
        out[at] = (colour >>> 16) & 255;
        out[at + 1] = (colour >>> 8) & 255;
        out[at + 2] = colour & 255;
        out[at + 3] = 255;
        at += 4;
      }
    }
    context.putImageData(image, x, y);
    if (!pictureShown) {
      pictureShown = true;
      performance.mark('vgasprite-first-picture');
    }
  }

  // The largest whole-number scale of the picture that fits, in the screen's own pixels.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const height = aspectBox.checked ? 240 : 200;
    const scale = Math.max(1, Math.floor(Math.min(display.clientWidth * ratio / 320,
                                                  display.clientHeight * ratio / height)));
    canvas.style.width = (320 * scale / ratio) + 'px';
    canvas.style.height = (height * scale / ratio) + 'px';
  }
  new ResizeObserver(layOut).observe(display);
  window.addEventListener('resize', layOut);
  aspectBox.addEventListener('change', () => { layOut(); canvas.focus(); });

  function videoMode(mode) {
    if (mode !== 0x13) context.fillRect(0, 0, 320, 200);
  }

  // --- The speaker ---------------------------------------------------------------------

  // The context is made at the first gesture, as browsers want it, and runs only while
  // a beep sounds: a running one keeps the browser's audio thread busy even in silence.
  let audio = null;
  let quietTimer = 0;

  function startAudio() {
    if (audio) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    try {
      audio = new AudioContext();
      audio.suspend();
    } catch (error) {
      audio = null;
    }
  }

  // A square wave near 896 Hz for a tenth of a second, faded in and out.
  function beep() {
    if (!audio) return;
    clearTimeout(quietTimer);
    audio.resume().then(() => {
      const start = audio.currentTime;
      const tone = audio.createOscillator();
      const level = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 896;
      level.gain.setValueAtTime(0, start);
      level.gain.linearRampToValueAtTime(0.15, start + 0.004);
      level.gain.setValueAtTime(0.15, start + 0.096);
      level.gain.linearRampToValueAtTime(0, start + 0.1);
      tone.connect(level).connect(audio.destination);
      tone.start(start);
      tone.stop(start + 0.1);
      clearTimeout(quietTimer);
      quietTimer = setTimeout(() => audio.suspend(), 300);
    }, () => {});
  }

  // --- Keys and the pointer ------------------------------------------------------------

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState && event.getModifierState('CapsLock') ? 8 : 0) |
           (event.getModifierState && event.getModifierState('NumLock') ? 16 : 0);
  }

  function captured() {
    return document.pointerLockElement === canvas;
  }

  function setCaptured(wanted) {
    if (wanted && !captured()) {
      const asked = canvas.requestPointerLock();
      if (asked && asked.catch) asked.catch(() => terminal('The browser did not let the page capture the mouse.'));
    } else if (!wanted && captured()) {
      document.exitPointerLock();
    }
  }

  document.addEventListener('pointerlockchange', () => {
    push({ kind: kind.captured, a: captured() ? 1 : 0 });
    captureButton.textContent = captured() ? 'Release the mouse (Ctrl+F10)' : 'Capture the mouse';
  });
  captureButton.addEventListener('click', () => { canvas.focus(); setCaptured(!captured()); });

  // While the canvas has the focus, every key goes to the PC and none to the browser;
  // Ctrl+F10 belongs to the page and captures or releases the mouse.
  canvas.addEventListener('keydown', (event) => {
    startAudio();
    event.preventDefault();
    if (event.code === 'F10' && event.ctrlKey && !event.altKey) {
      if (!event.repeat) setCaptured(!captured());
      return;
    }
    push({ kind: kind.keyDown, a: modifiers(event), text: event.code });
  });
  canvas.addEventListener('keyup', (event) => {
    event.preventDefault();
    push({ kind: kind.keyUp, a: modifiers(event) });
  });

  function pixelAt(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((event.clientX - box.left) * 320 / box.width),
      y: Math.floor((event.clientY - box.top) * 200 / box.height),
    };
  }

  canvas.addEventListener('mousemove', (event) => {
    if (captured()) {
      push({ kind: kind.pointerBy, a: event.movementX, b: event.movementY });
      return;
    }
    const pixel = pixelAt(event);
    push({ kind: kind.pointerAt, a: pixel.x, b: pixel.y });
  });
  canvas.addEventListener('mousedown', (event) => {
    startAudio();
    event.preventDefault();
    canvas.focus();
    if (!captured()) {
      const pixel = pixelAt(event);
      push({ kind: kind.pointerAt, a: pixel.x, b: pixel.y });
    }
    push({ kind: kind.button, a: event.button, b: 1 });
  });
  // A button let go outside the canvas is let go all the same.
  window.addEventListener('mouseup', (event) => push({ kind: kind.button, a: event.button, b: 0 }));
  canvas.addEventListener('mouseleave', () => push({ kind: kind.pointerLeft }));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('blur', () => push({ kind: kind.focusLost }));
  window.addEventListener('blur', () => push({ kind: kind.focusLost }));

  // A hidden page may be discarded, a page left is gone: the recovery copy catches up.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') push({ kind: kind.hidden });
  });
  window.addEventListener('pagehide', () => {
    push({ kind: kind.hidden });
    writeJournal();
  });

  // --- Start and end -------------------------------------------------------------------

  function programEnded() {
    running = false;
    context.fillRect(0, 0, 320, 200);
    setCaptured(false);
    endedLine.hidden = false;
  }

  document.getElementById('restart').addEventListener('click', () => {
    endedLine.hidden = true;
    running = true;
    canvas.focus();
    module.callMain([]);
  });

  const page = {
    sleep: sleep,
    nextEvent: () => queue.shift(),
    draw: draw,
    videoMode: videoMode,
    beep: beep,
    entryChanged: entryChanged,
    uploadAnswer: answerUpload,
    programEnded: programEnded,
  };

  function placeFiles(FS, files, exitPicture) {
    FS.mkdir(directory);
    FS.mkdir(programFolder);
    FS.mkdir(uploadFolder);
    FS.writeFile(programFolder + '/dorn.pcp', exitPicture);
    // Only the page stores files, under names of the folder; anything else is left out.
    for (const file of files.filter((entry) => !/[/]|^[.]{1,2}$/.test(entry.name))) {
      const path = directory + '/' + file.name;
      FS.writeFile(path, file.data);
      FS.utime(path, file.time, file.time);
    }
    FS.chdir(directory);
  }

  async function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('vgasprite cannot start: this browser does not run WebAssembly.');
      return;
    }
    try {
      storage = await openStorage();
    } catch (error) {
      fail('vgasprite cannot start: the browser refuses it storage for its files (' +
           (error && error.message || error) + ').');
      return;
    }
    let files;
    let exitPicture;
    try {
      await fileJournal();
      files = await storedFiles();
      const answer = await fetch('dorn.pcp');
      if (!answer.ok) throw new Error('dorn.pcp: ' + answer.status);
      exitPicture = new Uint8Array(await answer.arrayBuffer());
    } catch (error) {
      fail('vgasprite cannot start: ' + (error && error.message || error) + '.');
      return;
    }
    if (typeof createVgasprite !== 'function') {
      fail('vgasprite cannot start: vgasprite.js did not load.');
      return;
    }
    statusLine.textContent = '';
    try {
      module = await createVgasprite({
        page: page,
        print: terminal,
        printErr: terminal,
        preRun: [(instance) => placeFiles(instance.FS, files, exitPicture)],
        onAbort: (what) => fail('vgasprite stopped: ' + what),
      });
    } catch (error) {
      fail('vgasprite cannot start: ' + (error && error.message || error) + '.');
      return;
    }
    showFiles();
    layOut();
    canvas.focus();
    module.callMain([]);
  }

  const script = document.createElement('script');
  script.src = 'vgasprite.js';
  script.onload = start;
  script.onerror = () => fail('vgasprite cannot start: vgasprite.js could not be loaded.');
  document.body.appendChild(script);
})();
