// Closes a popup on a pointer press outside it: while open, a press whose target is not inside
// the element the returned ref is given calls onOutside.
import { useEffect, useRef } from 'react';

export function useOutsidePress<E extends HTMLElement>(open: boolean, onOutside: () => void) {
  const ref = useRef<E>(null);
  const latest = useRef(onOutside);
  latest.current = onOutside;
  useEffect(() => {
    if (!open) return;
    const outside = (event: PointerEvent) => {
      if (!ref.current?.contains(event.target as Node)) latest.current();
    };
    document.addEventListener('pointerdown', outside);
    return () => document.removeEventListener('pointerdown', outside);
  }, [open]);
  return ref;
}
