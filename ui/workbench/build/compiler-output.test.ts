import { describe, expect, it } from 'vitest';
import { REJECTED_MESSAGE, checkDiagnostics, parseCompilerLine, resolveDiagnosticFile } from './compiler-output';

describe('reading compiler lines', () => {
  it.each([
    ['main.cbs:12:5: warning: shadowed name', { file: 'main.cbs', lineNumber: 12, startColumn: 5, severity: 'warning', message: 'shadowed name' }],
    ['error: lib/x.cbs:3:1: bad', { file: 'lib/x.cbs', lineNumber: 3, startColumn: 1, severity: 'error', message: 'bad' }],
    ['x.cbs:4,7[1,2]: oops', { file: 'x.cbs', lineNumber: 4, startColumn: 7, severity: 'error', message: 'oops' }],
    ['x.cbs:4,7: Note: see here', { file: 'x.cbs', lineNumber: 4, startColumn: 7, severity: 'error', message: 'see here' }],
    ['src/a.cbs:9:2 (post 3:4): HINT : try this', { file: 'src/a.cbs', lineNumber: 9, startColumn: 2, severity: 'error', message: 'try this' }],
    ['C:\\p\\a.cbs:2:3: error: no', { file: 'C:\\p\\a.cbs', lineNumber: 2, startColumn: 3, severity: 'error', message: 'no' }],
    [':5:6: no file', { file: '', lineNumber: 5, startColumn: 6, severity: 'error', message: 'no file' }],
    ['main.cbs: note: see here', { file: 'main.cbs', lineNumber: 1, startColumn: 1, severity: 'error', message: 'see here' }],
    ['game.cbi: Warning: unused', { file: 'game.cbi', lineNumber: 1, startColumn: 1, severity: 'warning', message: 'unused' }],
  ])('%s', (line, expected) => {
    expect(parseCompilerLine(line)).toEqual(expected);
  });

  it.each([
    ['a message without a location', 'Compiling for c64'],
    ['a name that is not a source file', 'vasm: assembling done'],
    ['an empty message after the severity word', 'main.cbs:1:1: warning:   '],
    ['a blank line', '   '],
  ])('ignores %s', (_case, line) => {
    expect(parseCompilerLine(line)).toBeNull();
  });
});

describe('mapping diagnostics back to the source', () => {
  const source = '/home/u/game/src/main.cbs';
  it.each([
    ['', source],
    ['/tmp/glimby/main.cbs', source], // the check's temporary copy, given by the answer
    ['/tmp/.glimbystudio-check-41/main.cbs', source],
    ['/home/u/game/src/.glimbystudio-check-41/MAIN.CBS', source],
    ['.glimbystudio-check-41/main.cbs', source],
    ['/home/u/game/src/.glimbystudio-check-main-41.cbs', source], // the fallback copy beside it
    // An include reached through the mirror is the project file the mirror links to.
    ['/home/u/game/src/.glimbystudio-check-41/title.cbi', '/home/u/game/src/title.cbi'],
    ['/home/u/game/src/.glimbystudio-check-41/inc/sprites.cbi', '/home/u/game/src/inc/sprites.cbi'],
    ['.glimbystudio-check-41/lib/x.cbs', '/home/u/game/src/lib/x.cbs'],
    ['lib/x.cbs', '/home/u/game/src/lib/x.cbs'],
    ['/usr/share/glimby/api.cbi', '/usr/share/glimby/api.cbi'],
    ['D:/work/x.cbs', 'D:/work/x.cbs'],
  ])('%s', (file, expected) => {
    expect(resolveDiagnosticFile(file, source, '/tmp/glimby/main.cbs').filePath).toBe(expected);
  });

  it('joins with the source path separator', () => {
    expect(resolveDiagnosticFile('lib/x.cbs', 'C:\\game\\src\\main.cbs')).toEqual({ filePath: 'C:\\game\\src\\lib\\x.cbs', fileName: 'x.cbs' });
    expect(resolveDiagnosticFile('C:\\game\\src\\.glimbystudio-check-7\\title.cbi', 'C:\\game\\src\\main.cbs').filePath).toBe('C:\\game\\src\\title.cbi');
  });

  it('maps a .bas source to its mirrored copy named .cbs', () => {
    expect(resolveDiagnosticFile('/g/.glimbystudio-check-7/game.cbs', '/g/game.bas').filePath).toBe('/g/game.bas');
    expect(resolveDiagnosticFile('/g/.glimbystudio-check-7/main.cbs', '/g/game.bas').filePath).toBe('/g/main.cbs');
  });

  it('reads stdout and stderr together and spans one column', () => {
    const found = checkDiagnostics(
      { success: false, stdout: 'main.cbs:2:4: warning: w\r\n', stderr: 'main.cbs:7:1: e', temporarySourcePath: null },
      source,
    );
    expect(found).toEqual([
      { lineNumber: 2, startColumn: 4, endColumn: 5, message: 'w', severity: 'warning', filePath: '/home/u/game/src/main.cbs', fileName: 'main.cbs' },
      { lineNumber: 7, startColumn: 1, endColumn: 2, message: 'e', severity: 'error', filePath: '/home/u/game/src/main.cbs', fileName: 'main.cbs' },
    ]);
  });

  it('gives a failed check without any location one error at line 1', () => {
    expect(checkDiagnostics({ success: false, stdout: 'Internal failure', stderr: '' }, source)).toEqual([
      { lineNumber: 1, startColumn: 1, endColumn: 2, message: REJECTED_MESSAGE, severity: 'error', filePath: source, fileName: 'main.cbs' },
    ]);
    expect(checkDiagnostics({ success: true, stdout: 'ok', stderr: '' }, source)).toEqual([]);
  });
});
