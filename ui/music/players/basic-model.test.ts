import { describe, expect, it } from 'vitest';
import { BasicModel } from './basic-model';

const runtime = { call: () => undefined, constant: () => undefined };

describe('the BASIC model', () => {
  it('runs procedures with locals, loops, one-line IFs and whole-number division', () => {
    const model = new BasicModel(
      ['CONST T(2) AS U8 =', '    3, 4,', '    5', 'S AS U16', 'PROC SUM(N AS U8)', '    I AS U8', '', '    WHILE 1 = 1', '        IF I >= N THEN EXIT WHILE', '        S = S + T(I) * 10 / 4', '        I = I + 1', '    ENDWHILE', 'ENDPROC', ''].join('\n'),
      runtime,
    );
    model.run('SUM', 3);
    expect(model.value('S')).toBe(7 + 10 + 12);
  });

  it.each([
    ['a table read past its end', ['CONST T(0) AS U8 =', '    0', 'PROC P', '    X AS U8', '    X = T(1)', 'ENDPROC'], /T\(1\) is past its end/],
    ['an array write past its end', ['DIM A[1] AS U8', 'PROC P', '    A[2] = 1', 'ENDPROC'], /A\[2\] is past its end/],
    ['a value its type cannot hold', ['V AS U8', 'PROC P', '    V = 255 + 1', 'ENDPROC'], /V cannot hold 256/],
    ['a negative value', ['V AS U16', 'PROC P', '    V = V - 1', 'ENDPROC'], /V cannot hold -1/],
    ['an unknown name', ['PROC P', '    IF NOPE = 1 THEN RETURN', 'ENDPROC'], /Unknown name NOPE/],
  ])('refuses %s', (_, lines, error) => {
    expect(() => new BasicModel(lines.join('\n'), runtime).run('P')).toThrow(error);
  });

  it('refuses a table whose declared size differs from its values', () => {
    expect(() => new BasicModel('CONST T(3) AS U8 =\n    1, 2\n', runtime)).toThrow(/declares 3/);
  });
});
