// @vitest-environment jsdom
// A popup closes on a press outside it, not on one inside, and listens only while open.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useOutsidePress } from './use-outside-press';

function Popup({ open, onOutside }: { open: boolean; onOutside: () => void }) {
  const ref = useOutsidePress<HTMLDivElement>(open, onOutside);
  return (
    <>
      <button type="button">outside</button>
      <div ref={ref}>
        <button type="button">inside</button>
      </div>
    </>
  );
}

afterEach(cleanup);

describe('useOutsidePress', () => {
  it.each([
    ['outside', true, 1],
    ['inside', true, 0],
    ['outside', false, 0],
  ])('a press %s while open is %s calls it %i time(s)', (target, open, calls) => {
    const onOutside = vi.fn();
    render(<Popup open={open} onOutside={onOutside} />);
    fireEvent.pointerDown(screen.getByText(target));
    expect(onOutside).toHaveBeenCalledTimes(calls);
  });
});
